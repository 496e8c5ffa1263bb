// level_fixtures.h — worlds on hand-made terrains for the level tests, and the small things they
// drive them with: frame times, held keys, the generator's formula.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "level/world.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"

namespace level_fixtures {

// A world over `song_length` s of a height curve (song time → 0…1), with its clock at `world_time`.
std::unique_ptr<World> make_world(const std::function<float(float)>& curve, float song_length = 40,
                                  float world_time = 0, GraphicContext gc = GraphicContext());

// Sets the world's time and current point as the update would, without the rest of the update.
void move_world_to(World& world, float world_time);

// Replaces every height by heights(i).
void reshape(World& world, const std::function<float(std::size_t)>& heights);

// A key table with exactly these keys held (by code), updated once.
struct HeldKeys {
    explicit HeldKeys(std::initializer_list<int> codes);
    InputDevice keyboard;
    KeyMap keys;
};

// The program's generator, replayed from a state: the draws the game should have made.
class ReferenceRandom {
public:
    explicit ReferenceRandom(std::uint32_t state = 1) : state_(state) {}
    int next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_;
};

}  // namespace level_fixtures
