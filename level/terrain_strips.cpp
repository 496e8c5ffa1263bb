/*
 * Builds this frame's terrain strips from the current point to one second past the visible span,
 * skipping points less than 1 px right of the last strip. Each strip's texture column is its
 * screen x plus the current point's song position in pixels, so the texture stays fixed to the
 * song as the terrain scrolls. The 2048-px cycle of that position chooses between two 512-row
 * bands of the texture.
 */
#include "level/terrain_strips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "level/world.h"
#include "platform/screen_size.h"

namespace {
constexpr float texture_width = 1024;
constexpr float strip_width = 2;
constexpr float band_a_bottom = 512;
constexpr float band_b_bottom = 1024;
}  // namespace

std::vector<ImageDraw> terrain_strips(const World& world, float px_per_s, float visible_span_s, float lift)
{
    std::vector<ImageDraw> strips;
    const auto count = world.points.size();
    if (world.current_index >= count) return strips;

    const float song_px = world.points[world.current_index].time * px_per_s;
    // The current point sits at screen x 0, and 0 − (−1) = 1 passes the 1-px gap test, so the
    // first strip is always made.
    float last_x = -1;
    // One second's width past the right edge.
    const double reach =
        std::trunc(static_cast<double>(world.current_index) + (visible_span_s + 1) * terrain_points_per_second);
    // Clamped like the index in the world update, so a huge or negative reach cannot overflow the
    // conversion.
    const std::uint64_t end = reach > 0 ? static_cast<std::uint64_t>(std::fmin(reach, 1e18)) : 0;

    for (std::uint64_t i = world.current_index; i < end && i < count; ++i) {
        const float x = world.screen_x_of(static_cast<std::uint32_t>(i));
        if (x - last_x < 1) continue;
        const float u = x + song_px;
        if (!std::isfinite(u)) break;
        const float v = std::fmod(u, texture_width);
        const float band_bottom =
            static_cast<std::int64_t>(std::trunc(u)) % 2048 < 1024 ? band_a_bottom : band_b_bottom;
        const float h = world.points[i].height;
        // The source takes h rows up from the band's bottom; the destination runs from the ground
        // line at 768 − h down to the bottom edge, both on screen moved by lift.
        strips.push_back({{v, band_bottom - h, v + strip_width, band_bottom},
                          {x, screen_height - h + lift, x + strip_width, screen_height + lift}});
        last_x = x;
    }
    return strips;
}
