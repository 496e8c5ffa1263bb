// Building and releasing the world, and its per-frame update in its fixed order.
#include "level/world.h"

#include "analysis/peak_spline.h"
#include "level/camera_lift.h"
#include "level/terrain_sampling.h"
#include "player/player.h"
#include "shell/common/data_path.h"
#include "shell/common/frame_time.h"

namespace {
const char* const cloud_image_names[5] = {"clouds/2.png", "clouds/3.png", "clouds/4.png", "clouds/5.png",
                                          "clouds/6.png"};
}  // namespace

World::World(GraphicContext& gc, float song_length, const PeakSpline& curve)
    : World(gc, song_length, [&curve](float x) { return curve.value_at(x); })
{}

// Members are built in the order of the record: the lights backdrop makes the run's first random
// draws, so nothing before it may draw.
World::World(GraphicContext& gc, float song_length, const std::function<float(float)>& curve)
    : time(0),
      points(),
      background_image(gc, data_path("backgrounds/0.png")),
      hill_image(gc, data_path("hill.png")),
      sea_image(gc, data_path("sea.png")),
      cloud_layer_image(gc, data_path("clouds.png")),
      final_score_word(gc, data_path("text/word_final-score.png")),
      esc_word(gc, data_path("text/word_esc.png")),
      to_fly_word(gc, data_path("text/word_to-fly.png")),
      clouds(),
      cloud_images(),
      sky_mode(day_sky),
      glass_planes(),
      lights(gc)
{
    points = sample_terrain(song_length, curve);
    set_calm_flags(points);
    for (int n = 0; n < 5; ++n) cloud_images[n] = Image(gc, data_path(cloud_image_names[n]));
    init_glass_template(gc);
}

World::~World()
{
    // Planes still on screen belong to nobody else; release them with the world.
    for (GlassPlane* plane : glass_planes) delete plane;
    glass_planes.clear();
}

void World::follow_clock(float song_time)
{
    time = static_cast<float>(static_cast<double>(song_time) - world_lag_s);
    if (time < 0) time = 0;
    update_current_index();
}

void World::update(Player& player, const FrameTime& frame_time, GraphicContext& gc, const KeyMap& keys)
{
    follow_clock(frame_time.t);
    update_glass_planes(frame_time, gc, player);
    update_sky(keys, frame_time);
    update_camera_lift(player.flying, frame_time.dt);
}
