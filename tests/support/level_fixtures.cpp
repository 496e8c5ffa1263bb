// level_fixtures.cpp — worlds on hand-made terrains and held keys for the level tests.
#include "level_fixtures.h"

namespace level_fixtures {

std::unique_ptr<World> make_world(const std::function<float(float)>& curve, float song_length, float world_time,
                                  GraphicContext gc)
{
    auto world = std::make_unique<World>(gc, song_length, curve);
    move_world_to(*world, world_time);
    return world;
}

void move_world_to(World& world, float world_time)
{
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
    keys.update(keyboard);
}

}  // namespace level_fixtures
