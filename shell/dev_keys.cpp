// The developer keys: the visible span, the playback speed, pause and seeking.
#include "shell/dev_keys.h"

#include <algorithm>
#include <limits>

#include "platform/sound_engine.h"
#include "shell/common/dev_settings.h"
#include "shell/common/key_map.h"

namespace {
// One press of 7 or 8 moves the span by a quarter second: from 4 s, 7 gives 3.75, and at 0.25 it
// stays 0.25.
constexpr float visible_seconds_step = 0.25f;
// One press of 1 or 2 moves the speed by 0.1; these keys floor it but set no upper limit.
constexpr float speed_step = 0.1f;
// Ten seconds per seek press, in the play position's milliseconds.
constexpr std::uint32_t seek_step_ms = 10000;
}  // namespace

float lowered_visible_seconds(float seconds) { return std::max(seconds - visible_seconds_step, min_visible_seconds); }

float raised_visible_seconds(float seconds) { return seconds + visible_seconds_step; }

float floored_playback_speed(float speed) { return std::max(speed, min_playback_speed); }

std::uint32_t position_seeked_back(std::uint32_t ms)
{
    // The position is unsigned: a plain subtraction near the start would wrap and end the song.
    return ms >= seek_step_ms ? ms - seek_step_ms : 0;
}

std::uint32_t position_seeked_ahead(std::uint32_t ms)
{
    constexpr std::uint32_t last = std::numeric_limits<std::uint32_t>::max();
    // Saturates instead of wrapping to near 0: 4294960000 plus one step stays at 4294967295.
    return ms <= last - seek_step_ms ? ms + seek_step_ms : last;
}

void handle_dev_keys(const KeyMap& keys, Sound* sound)
{
    if (keys.was_pressed("7")) visible_seconds = lowered_visible_seconds(visible_seconds);
    if (keys.was_pressed("8")) visible_seconds = raised_visible_seconds(visible_seconds);
    if (keys.was_pressed("1")) {
        // Each change starts from the sound's current speed, so from 0.1 a press of 1 gives 0.05
        // after the floor, not 0.
        sound->set_playback_speed(floored_playback_speed(sound->get_playback_speed() - speed_step));
    }
    if (keys.was_pressed("2")) {
        sound->set_playback_speed(floored_playback_speed(sound->get_playback_speed() + speed_step));
    }
    // Each press flips the pause state, so a second press resumes.
    if (keys.was_pressed("p")) sound->set_is_paused(!sound->get_is_paused());
    if (keys.was_pressed("0")) sound->set_play_position(position_seeked_ahead(sound->get_play_position()));
    // Each seek reads the position again, so pressing 0 and 9 in one frame goes ahead, then back.
    if (keys.was_pressed("9")) sound->set_play_position(position_seeked_back(sound->get_play_position()));
}
