// world.h — the level built from the song: terrain, glass planes, sky and camera lift in one object.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <vector>
#include "level/camera_lift.h"
#include "level/cloud.h"
#include "level/glass_plane.h"
#include "level/lights_backdrop.h"
#include "level/terrain_point.h"
#include "platform/image.h"
#include "player/ground.h"
#include "player/surface_info.h"

class GraphicContext;
class KeyMap;
class PeakSpline;
struct FrameTime;
class Player;

class World final : public Ground {
public:
    // The values of sky_mode.
    static constexpr std::int32_t day_sky = 0;     // the still background with drifting clouds
    static constexpr std::int32_t lights_sky = 1;  // the lights backdrop

    World(GraphicContext& gc, float song_length, const PeakSpline& curve);
    // The same level from any height curve (song time in s → 0…1); the song's curve is one of them.
    World(GraphicContext& gc, float song_length, const std::function<float(float)>& curve);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Once a game frame: world time, current point, glass planes, sky, camera lift.
    void update(Player& player, const FrameTime& frame_time, GraphicContext& gc, const KeyMap& keys);
    void draw(GraphicContext& gc);

    // The world time trails the song time by world_lag_s, never below 0; the current point follows it.
    void follow_clock(float song_time);
    void update_current_index();
    float screen_x_of(std::uint32_t index) const;
    SurfaceInfo surface_at(float x) const override;
    bool current_point_calm() const override;
    // The surface whose ground is terrain point a (the step surface_at finds for an x).
    SurfaceInfo surface_of_ground(std::uint32_t a) const;
    // For each terrain point i from first to last, the ground point of surface_at(screen_x_of(i)),
    // found in one pass: screen x never falls as the index grows, so neither does the ground point.
    std::vector<std::uint32_t> ground_points_under(std::int32_t first, std::int32_t last) const;

    void update_glass_planes(const FrameTime& frame_time, GraphicContext& gc, Player& player);
    void spawn_glass_plane(GraphicContext& gc);
    void update_sky(const KeyMap& keys, const FrameTime& frame_time);

    float time = 0;
    std::uint32_t current_index = 0;
    std::vector<TerrainPoint> points;
    Image background_image;
    Image hill_image;
    Image sea_image;
    Image cloud_layer_image;
    Image final_score_word;
    Image esc_word;
    Image to_fly_word;
    std::list<Cloud> clouds;
    Image cloud_images[5];
    std::int32_t sky_mode = day_sky;
    std::deque<GlassPlane*> glass_planes;
    LightsBackdrop lights;
};
