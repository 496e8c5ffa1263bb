// player_rig.h — a pimber on a hand-made terrain, played frame by frame with scripted keys,
// a driven song position and a driven millisecond clock; no window needed.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "level/world.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "player/player.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"

// Terrain shapes, as height curves of song time (seconds → 0…1; height = 50 + 400 × value).
namespace terrain {
std::function<float(float)> flat(float value = 0.25f);
// Flat, then from `start` s a straight climb of `rise_per_s` (curve units per second) for
// `climb_s` seconds, then a fall as steep, then flat again.
std::function<float(float)> crest(float start, float climb_s, float rise_per_s);
// Flat and calm up to `calm_until` s, then hills too rough to be calm.
std::function<float(float)> calm_then_rough(float calm_until);
}  // namespace terrain

class PlayerRig {
public:
    explicit PlayerRig(const std::function<float(float)>& curve, float song_length = 40,
                       GraphicContext gc = GraphicContext());
    ~PlayerRig();

    // One game frame lasting `ms` of song time and of the system clock, with exactly these keys held.
    // The world scrolls as in the game (world_lag_s behind the song), then the pimber updates.
    void frame(int ms, std::initializer_list<int> held = {});
    void frames(int count, int ms, std::initializer_list<int> held = {});
    // A frame of dt = 0 (paused song) while the system clock moves on by `clock_ms`.
    void paused_frame(int clock_ms, std::initializer_list<int> held = {});
    // Lets the pimber run on until it stands on the ground under its x.
    void settle();
    // A double tap: `first` held for a frame, a frame with nothing held, then `second` held, the two
    // presses `gap_ms` apart on the system clock. With the song paused the world stands still under
    // the taps; while it plays, each of the three frames moves the song on by gap_ms / 2.
    enum class Song { paused, playing };
    void double_tap(std::initializer_list<int> first, std::initializer_list<int> second, int gap_ms,
                    Song song = Song::paused);

    // Lifts the pimber into the air at screen y `height`, as after a jump of `air_time` s.
    void put_in_air(float height, float air_time = 0.5f);

    GraphicContext gc;
    std::unique_ptr<World> world;
    std::unique_ptr<Player> player;
    InputDevice keyboard;
    KeyMap keys;
    FrameTime frame_time;
    std::uint32_t play_ms = 0;        // song position
    std::uint32_t clock_ms = 100000;  // system clock, well past the tap times' initial 0

private:
    void step(int song_ms, int system_ms, std::initializer_list<int> held);
};
