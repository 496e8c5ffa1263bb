/*
 * Finds where a 2048-px looping layer sits for the scroll position, and which source rectangles
 * cover the screen band from y 256 to the bottom edge, moved down by the vertical offset.
 */
#include "level/parallax_layer.h"

#include <cmath>

#include "platform/screen_size.h"

namespace {
constexpr float loop_px = 2048;
constexpr float screen_px = screen_width;
constexpr float band_top = 256;
constexpr float band_bottom = screen_height;
constexpr float band_rows = 512;
}  // namespace

float layer_offset(float scroll_position_s, float px_per_s, float factor)
{
    const float s = scroll_position_s * px_per_s * factor;
    if (!(s >= 0) || !std::isfinite(s)) return 0;
    // The exact remainder, as taking 2048 off until it fits would give, without the loop.
    return std::fmod(s, loop_px);
}

std::vector<ImageDraw> layer_draws(float s, float d)
{
    if (s <= screen_px) return {{{s, 0, s + screen_px, band_rows}, {0, band_top + d, screen_px, band_bottom + d}}};
    // Example for a 1024-px screen: offset 1500 gives w = 548, so source 1500…2048 goes to x 0…548
    // and source 0…476 goes to x 548…1024.
    const float w = loop_px - s;
    return {
        {{s, 0, loop_px, band_rows}, {0, band_top + d, w, band_bottom + d}},
        {{0, 0, screen_px - w, band_rows}, {w, band_top + d, screen_px, band_bottom + d}},
    };
}
