// Glass planes: spawning them from the look-ahead detections, the hit test, the shatter animation
// and removing the planes the pimber has passed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "analysis/band_detection.h"
#include "level/glass_plane.h"
#include "level/screen_span.h"
#include "level/world.h"
#include "player/player.h"
#include "shell/common/frame_time.h"

namespace {
constexpr double min_spacing_points = 125;  // a new plane needs more than this many points to the newest
constexpr float crest_rise_px = 50;         // ground this much higher before the plane counts as a crest
constexpr float steep_near_side = -0.05f;   // slope difference that makes the near side steeper than the top

// The first true look-ahead detection among bands 0 … 5; a band not yet in the map is entered as false.
bool any_band_detected()
{
    for (int band = 0; band < music::freq_range_count; ++band)
        if (peak_map[static_cast<music::FreqRange>(band)]) return true;
    return false;
}

// The world time of the previous update, to notice a seek back.
float previous_world_time = 0;

// Truncated toward zero; false when the value has no place in 32 bits (no position at all).
bool to_whole_pixels(float value, std::int32_t& out)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}
}  // namespace

void World::update_glass_planes(const FrameTime& frame_time, GraphicContext& gc, Player& player)
{
    const int ms = static_cast<int>(static_cast<double>(frame_time.dt) * 1000.0);

    // A seek back leaves the planes where the song no longer is.
    if (time < previous_world_time) {
        for (GlassPlane* plane : glass_planes) delete plane;
        glass_planes.clear();
    }
    previous_world_time = time;

    // Oldest first, so later hits in the same frame see the pimber as the earlier ones left it.
    for (GlassPlane* plane : glass_planes) {
        const float plane_x = screen_x_of(plane->point_index);
        if (plane_x == no_screen_position) continue;
        std::int32_t gx, gy, px, py;
        if (!to_whole_pixels(plane_x, gx) || !to_whole_pixels(plane->y, gy) || !to_whole_pixels(player.x, px) ||
            !to_whole_pixels(player.y, py))
            continue;
        if (pimber_meets_plane(px, py, gx, gy) && plane->state == GlassPlane::intact) {
            plane->sprite.restart();
            plane->state = GlassPlane::shattered;
            player.on_glass_hit();
        }
    }

    for (GlassPlane* plane : glass_planes)
        if (plane->state == GlassPlane::shattered) plane->sprite.update(ms);

    while (!glass_planes.empty() && glass_planes.front()->point_index < current_index) {
        delete glass_planes.front();
        glass_planes.pop_front();
    }

    if (!any_band_detected()) return;
    if (!glass_planes.empty()) {
        const double newest = glass_planes.back()->point_index;
        const double d = static_cast<double>(current_index) +
                         static_cast<double>(effective_visible_seconds()) * terrain_points_per_second - 1 - newest;
        if (!(d > min_spacing_points)) return;
    }
    spawn_glass_plane(gc);
}

void World::spawn_glass_plane(GraphicContext& gc)
{
    (void)gc;
    const std::int32_t base = static_cast<std::int32_t>(static_cast<double>(time) * terrain_points_per_second);
    // The whole seconds only: one point short of the right edge while the span is a whole number.
    const std::int32_t whole_seconds = static_cast<std::int32_t>(effective_visible_seconds());
    const std::int32_t p = whole_seconds * terrain_points_per_second + base - 1;
    // Only with a span under 1 s at the very start: a plane before the first point would never be
    // passed, and as the newest plane it would block every later one.
    if (p < 0) return;

    auto* plane = new GlassPlane;
    plane->sprite = glass_template ? glass_template->clone() : Sprite();
    plane->state = GlassPlane::intact;
    plane->point_index = static_cast<std::uint32_t>(p);
    glass_planes.push_back(plane);

    // The ground under every point from base to the plane, in one pass over the terrain rather
    // than one scan from the current point for each. Points past the terrain all stand on its last.
    const std::int64_t count = static_cast<std::int64_t>(points.size());
    const std::int32_t last_listed = static_cast<std::int32_t>(std::min<std::int64_t>(p, count - 1));
    const std::vector<std::uint32_t> ground = ground_points_under(base, last_listed);
    const auto ground_at = [&](std::int32_t i) {
        if (i < base) return surface_at(screen_x_of(static_cast<std::uint32_t>(i)));
        if (i > last_listed) return surface_of_ground(count > 0 ? static_cast<std::uint32_t>(count - 1) : 0);
        return surface_of_ground(ground[static_cast<std::size_t>(i - base)]);
    };
    const SurfaceInfo own_ground = ground_at(p);

    // Toward the current point, the first ground at least 50 px higher than the plane's own.
    std::int32_t i = p;
    SurfaceInfo crest;
    bool found = false;
    for (; i >= base; --i) {
        const SurfaceInfo here = ground_at(i);
        if (own_ground.surface_y - here.surface_y >= crest_rise_px) {
            crest = here;
            found = true;
            break;
        }
    }
    if (!found) {
        plane->y = own_ground.surface_y;
        return;
    }
    // On over ground at least as high, to the near foot of that hill.
    while (i >= base) {
        const SurfaceInfo here = ground_at(i);
        if (here.surface_y > crest.surface_y) break;
        crest = here;
        --i;
    }
    const SurfaceInfo near_side = surface_at(screen_x_of(static_cast<std::uint32_t>(i)) - 10);
    // A near side steeper than the top: the plane hangs above the hill instead of in its shadow.
    if (near_side.slope - crest.slope < steep_near_side)
        plane->y = crest.surface_y - crest_rise_px;
    else
        plane->y = own_ground.surface_y;
}
