// player_rig.cpp — terrain shapes and the frame-by-frame rig of the player tests.
#include "support/player_rig.h"

#include <cmath>

#include "platform/system_clock.h"
#include "support/program_state.h"

namespace terrain {

std::function<float(float)> flat(float value)
{
    return [value](float) { return value; };
}

std::function<float(float)> crest(float start, float climb_s, float rise_per_s)
{
    // With start 10, climb_s 2 and rise 0.1 the value is 0.1 until 10 s, 0.3 at 12 s, and back to
    // 0.1 at 14 s. The fall mirrors the climb about start + climb_s.
    return [=](float t) {
        const float base = 0.1f;
        if (t < start) return base;
        if (t < start + climb_s) return base + (t - start) * rise_per_s;
        if (t < start + 2 * climb_s) return base + (start + 2 * climb_s - t) * rise_per_s;
        return base;
    };
}

std::function<float(float)> calm_then_rough(float calm_until)
{
    return [=](float t) {
        if (t < calm_until) return 0.25f;
        // Past calm_until the value swings between 0.1 and 0.7, with a period of about 2.1 s.
        return 0.4f + 0.3f * std::sin((t - calm_until) * 3.0f);
    };
}

}  // namespace terrain

PlayerRig::PlayerRig(const std::function<float(float)>& curve, float song_length, GraphicContext context) : gc(context)
{
    // The reset comes first because it also puts back the real clock; setting the rig's source
    // before it would be undone.
    reset_program_state();
    // The system clock reads this rig's clock_ms, so tap timing follows what step adds, not real
    // time.
    system_clock::set_time_source([this] { return clock_ms; });
    world = std::make_unique<World>(gc, song_length, curve);
    world->time = 0;
    world->update_current_index();
    player = std::make_unique<Player>(gc);
}

PlayerRig::~PlayerRig()
{
    player.reset();
    world.reset();
    // The clock source is cleared last, because its lambda captures this and would otherwise read
    // a destroyed rig.
    system_clock::set_time_source({});
}

void PlayerRig::step(int song_ms, int system_ms, std::initializer_list<int> held)
{
    // Everything is released first, so each frame holds exactly the listed codes.
    keyboard.release_all_keys();
    for (int code : held) keyboard.set_key(code, true);
    keys.update(keyboard);
    // The song and the clock move separately: a paused frame adds 0 to play_ms but still moves
    // clock_ms on.
    play_ms += static_cast<std::uint32_t>(song_ms);
    clock_ms += static_cast<std::uint32_t>(system_ms);
    advance_frame_time(frame_time, play_ms);
    // The world's own scrolling, without its glass planes and sky.
    world->follow_clock(frame_time.t);
    // The world follows the new frame time before the pimber updates against it.
    player->update(*world, frame_time, keys);
}

void PlayerRig::frame(int ms, std::initializer_list<int> held) { step(ms, ms, held); }

void PlayerRig::frames(int count, int ms, std::initializer_list<int> held)
{
    for (int i = 0; i < count; ++i) frame(ms, held);
}

void PlayerRig::paused_frame(int system_ms, std::initializer_list<int> held) { step(0, system_ms, held); }

void PlayerRig::settle() { frame(20); }

void PlayerRig::double_tap(std::initializer_list<int> first, std::initializer_list<int> second, int gap_ms, Song song)
{
    // The gap is split so that the presses land gap_ms apart on the clock. For 25 ms, half is 12
    // and rest is 13, and the second press comes 12 + 13 = 25 ms after the first.
    const int half = gap_ms / 2, rest = gap_ms - gap_ms / 2;
    if (song == Song::playing) {
        frame(half, first);
        frame(half);
        frame(rest, second);
    } else {
        paused_frame(10, first);
        paused_frame(half);
        paused_frame(rest, second);
    }
}

void PlayerRig::put_in_air(float height, float air_time)
{
    // The fields are set directly, with no jump played out, and the pimber starts with no vertical
    // speed.
    player->airborne = true;
    player->air_time = air_time;
    player->y = height;
    player->vy = 0;
}
