#include <cmath>
#include <cstdint>

#include "analysis/envelope.h"
#include "analysis/envelope_view.h"
#include "platform/colour.h"
#include "platform/graphic_context.h"
#include "shell/common/dev_settings.h"
#include "shell/common/frame_time.h"

namespace {
constexpr double left = 5, axis_y = 105, graph_width = 1000, half_height = 100;
constexpr float entries_per_second = 80;

float x_of(std::int64_t k, double W) { return static_cast<float>(left + graph_width * static_cast<double>(k) / W); }
}  // namespace

void draw_envelope_view(GraphicContext& gc, float t)
{
    draw::line(gc, 5, 5, 5, 205, Colour::black);
    draw::line(gc, 5, 105, 1005, 105, Colour::black);

    const std::int64_t n = static_cast<std::int64_t>(envelope.size());
    // The world's time: the graph starts where the terrain on screen starts.
    const float tw = t - world_lag_s;
    const float start = tw * entries_per_second;
    // Truncated toward zero, so a start between -1 and 0 is entry 0; NaN draws nothing more.
    if (!(start > -1.0f) || !(start < static_cast<float>(n))) return;
    std::int64_t s = static_cast<std::int64_t>(start);
    while (s > 0 && envelope[static_cast<std::size_t>(s)].time > tw) --s;

    // A negative span (visible_seconds below 0) leaves the axes alone; a zero span draws nothing.
    const float span = entries_per_second * visible_seconds;
    if (!(span >= 1.0f)) return;
    const double W_real = std::trunc(static_cast<double>(span));
    // No window reaches past the last entry, so a longer span only needs counting up to it.
    const std::int64_t W = span < static_cast<float>(n) ? static_cast<std::int64_t>(span) : n;

    std::int64_t previous_peak = -1;
    for (std::int64_t i = s; i < s + W && i < n - 1; ++i) {
        const std::int64_t k = i - s;
        const EnvelopeEntry& entry = envelope[static_cast<std::size_t>(i)];
        const EnvelopeEntry& next = envelope[static_cast<std::size_t>(i + 1)];
        draw::line(gc, x_of(k, W_real), static_cast<float>(axis_y + half_height * entry.level), x_of(k + 1, W_real),
                   static_cast<float>(axis_y + half_height * next.level), Colour::blue);
        if (!entry.is_peak) continue;
        // Peak averages point up; a chain starts at the window's first peak.
        if (previous_peak >= 0) {
            const EnvelopeEntry& p = envelope[static_cast<std::size_t>(previous_peak)];
            draw::line(gc, x_of(previous_peak - s, W_real), static_cast<float>(axis_y - half_height * p.peak_average),
                       x_of(k, W_real), static_cast<float>(axis_y - half_height * entry.peak_average), Colour::orange);
        }
        previous_peak = i;
    }
}
