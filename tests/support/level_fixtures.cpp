/*
 * Helpers for the level tests. They put the level's program-wide values back to fixed starts,
 * build a World over a height curve with its clock at a chosen time, overwrite point heights, and
 * make a key table with given keys held.
 */
#include "level_fixtures.h"

#include "analysis/band_detection.h"
#include "player/score.h"
#include "shell/common/dev_settings.h"
#include "shell/common/random.h"
#include "shell/common/song_over.h"

namespace level_fixtures {

void reset_level_globals()
{
    camera_lift = 0;
    visible_seconds = 4;
    song_over = false;
    score = 0;
    score_popups.clear();
    peak_map.clear();
    // With state 1, the draws that follow can be replayed by a ReferenceRandom built with its
    // default state.
    set_random_state(1);
}

std::unique_ptr<World> make_world(const std::function<float(float)>& curve, float song_length, float world_time,
                                  GraphicContext gc)
{
    auto world = std::make_unique<World>(gc, song_length, curve);
    move_world_to(*world, world_time);
    return world;
}

void move_world_to(World& world, float world_time)
{
    // The time is set before the index is updated, as the update does, so the current point is
    // found for the new time.
    world.time = world_time;
    world.update_current_index();
}

void reshape(World& world, const std::function<float(std::size_t)>& heights)
{
    for (std::size_t i = 0; i < world.points.size(); ++i) world.points[i].height = heights(i);
}

HeldKeys::HeldKeys(std::initializer_list<int> codes)
{
    for (int code : codes) keyboard.set_key(code, true);
    // The key table reads the device once, after every code is set, so all the listed keys count
    // as held in that single update.
    keys.update(keyboard);
}

}  // namespace level_fixtures
