/*
 * Turns the height curve into terrain points and marks the calm stretches. sample_terrain walks
 * whole seconds, and each second restarts its float time at the whole second, so rounding never
 * carries into the next one. A curve value v becomes a height of 50 + 400v. set_calm_flags then
 * cuts the points into 1000-point windows and flags each whole window by its height variance.
 */
#include "level/terrain_sampling.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr std::size_t calm_window = 1000;   // about 5 s of terrain
constexpr float calm_variance_limit = 361;  // a standard deviation of 19 px
}  // namespace

bool terrain_covers(float song_length) { return song_length < static_cast<float>(first_second_without_terrain + 2); }

std::vector<TerrainPoint> sample_terrain(float song_length, const std::function<float(float)>& curve)
{
    std::vector<TerrainPoint> points;
    // Written as a negated test so a NaN length gives no terrain too.
    if (!(song_length >= 2.0f)) return points;
    const std::int64_t seconds =
        std::min(static_cast<std::int64_t>(std::min(song_length, 1e12f)) - 1, first_second_without_terrain);
    // 206 per second leaves room above the 205 points a second can hold.
    points.reserve(static_cast<std::size_t>(seconds) * 206);
    for (std::int64_t s = 0; s < seconds; ++s) sample_terrain_second(s, curve, points);
    return points;
}

void sample_terrain_second(std::int64_t second, const std::function<float(float)>& curve,
                           std::vector<TerrainPoint>& points)
{
    float t = static_cast<float>(second);
    const float end = static_cast<float>(second + 1);
    while (t < end) {
        const double v = curve(t);
        // A curve value of 0 gives height 50, and 1 gives 450.
        points.push_back({t, static_cast<float>(50.0 + 400.0 * v), false});
        const float next = t + terrain_point_step_s;
        if (!(next > t)) break;  // the step no longer moves the time on: the second would never end
        t = next;
    }
}

float window_height_variance(const TerrainPoint* first, std::size_t count)
{
    float mean = 0;
    float variance = 0;
    for (std::size_t k = 1; k <= count; ++k) {
        const double h = first[k - 1].height;
        // Running mean and population variance are updated one point at a time, with each step
        // worked in double and stored back as a float.
        const float next_mean = static_cast<float>(mean + (h - mean) / static_cast<double>(k));
        variance = static_cast<float>(((h - mean) * (h - next_mean) + static_cast<double>(k - 1) * variance) /
                                      static_cast<double>(k));
        mean = next_mean;
    }
    return variance;
}

void set_calm_flags(std::vector<TerrainPoint>& points)
{
    for (std::size_t start = 0; start < points.size(); start += calm_window) {
        // The last window may hold fewer than 1000 points and is judged on those alone; an empty
        // vector makes no window.
        const std::size_t count = std::min(calm_window, points.size() - start);
        const bool calm = window_height_variance(&points[start], count) <= calm_variance_limit;
        for (std::size_t i = start; i < start + count; ++i) points[i].calm = calm;
    }
}
