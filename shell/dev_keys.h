// dev_keys.h — the developer keys: the visible span, the playback speed, pause and seeking.
#pragma once
#include <cstdint>

class KeyMap;
class Sound;

// Neither the keys nor slow motion take the playback speed or the cap below this: at 0 the song
// clock stops, dt stays 0 and slow motion, which moves the speed by multiples of dt, could not recover.
constexpr float min_playback_speed = 0.05f;

// "7"/"8", "1"/"2", "p", "0"/"9": each acts once per press, several in one frame in that order.
void handle_dev_keys(const KeyMap& keys, Sound* sound);

// The pieces of the above that need no sound, for the game's tests.
float lowered_visible_seconds(float seconds);  // one press of "7"
float raised_visible_seconds(float seconds);   // one press of "8"
float floored_playback_speed(float speed);
std::uint32_t position_seeked_back(std::uint32_t ms);   // one press of "9": never before 0
std::uint32_t position_seeked_ahead(std::uint32_t ms);  // one press of "0"
