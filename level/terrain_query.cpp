// The current terrain point, the screen x of a point and the surface under a screen x.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "level/screen_span.h"
#include "level/world.h"
#include "platform/screen_size.h"

namespace {
constexpr std::uint32_t slope_reach = 20;  // points either side of the ground the slope is taken over
// Ground for a world without terrain (a song too short to sample): flat, at the terrain's lowest height.
constexpr float empty_world_ground_y = screen_height - 50.0f;
}  // namespace

void World::update_current_index()
{
    const std::uint64_t count = points.size();
    if (count == 0) {
        current_index = 0;
        return;
    }
    // The exact product (a float times 200 always fits a double), truncated toward zero: the same
    // whole number the glass planes take as their base point, so spacing and placement agree.
    const double scaled = static_cast<double>(time) * terrain_points_per_second;
    const std::uint64_t c = scaled > 0 ? static_cast<std::uint64_t>(std::min(scaled, 1e18)) : 0;
    if (c >= count) {
        current_index = static_cast<std::uint32_t>(count - 1);
        return;
    }
    current_index = static_cast<std::uint32_t>(c);
    // Seconds of 201 points put point c a little after the world time; step back, never forward.
    while (current_index > 0 && time < points[current_index].time) --current_index;
}

float World::screen_x_of(std::uint32_t index) const
{
    if (index >= points.size() || current_index >= points.size()) return no_screen_position;
    return (points[index].time - points[current_index].time) * (screen_width / effective_visible_seconds());
}

bool World::current_point_calm() const
{
    // A world without terrain has no calm ground to fly from.
    return current_index < points.size() && points[current_index].calm;
}

SurfaceInfo World::surface_at(float x) const
{
    const std::uint32_t count = static_cast<std::uint32_t>(points.size());
    // The ground is a step function: the first point whose screen x lies strictly right of x.
    std::uint32_t a = current_index;
    while (a < count && screen_x_of(a) <= x) ++a;
    return surface_of_ground(a < count ? a : count - 1);
}

std::vector<std::uint32_t> World::ground_points_under(std::int32_t first, std::int32_t last) const
{
    std::vector<std::uint32_t> ground;
    if (last < first) return ground;
    ground.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(last) - first + 1));
    const std::uint32_t count = static_cast<std::uint32_t>(points.size());
    std::uint32_t a = current_index;
    for (std::int64_t i = first; i <= last; ++i) {
        const float x = screen_x_of(static_cast<std::uint32_t>(i));
        while (a < count && screen_x_of(a) <= x) ++a;
        ground.push_back(a < count ? a : (count > 0 ? count - 1 : 0));
    }
    return ground;
}

SurfaceInfo World::surface_of_ground(std::uint32_t a) const
{
    SurfaceInfo info;
    info.lift = camera_lift;
    const std::uint32_t count = static_cast<std::uint32_t>(points.size());
    if (count == 0) {
        info.surface_y = empty_world_ground_y;
        info.slope = 0;
        return info;
    }
    info.surface_y = screen_height - points[a].height;

    const std::uint32_t b = a < slope_reach ? 0 : a - slope_reach;
    // Near the end the slope is taken over the points before a alone.
    const std::uint32_t f = a + slope_reach < count ? a + slope_reach : a;
    const float dy = points[f].height - points[b].height;
    const float dx = screen_x_of(f) - screen_x_of(b);
    info.slope = static_cast<float>(-std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    return info;
}
