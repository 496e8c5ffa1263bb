// dev_keys.h — the developer keys, the F9–F12 debug toggles and the slow-motion effect,
// with the program-wide settings they change.
#pragma once
#include <cstdint>
#include <optional>

class KeyMap;
class Player;
class Sound;
struct FrameTime;

extern float visible_seconds;      // seconds of song across the screen's width; 4 at start
extern float speed_cap;            // the highest speed slow motion allows now
extern bool slow_motion_enabled;   // F9
extern bool show_debug_text;       // F10
extern bool show_spectrum_view;    // F11
extern bool show_envelope_view;    // F12

// "7" never takes the span below this: at 0 the screen mapping divides by zero, below it runs backward.
constexpr float min_visible_seconds = 0.25f;
// Neither the keys nor slow motion take the playback speed or the cap below this: at 0 the song
// clock stops, dt stays 0 and slow motion, which moves the speed by multiples of dt, could not recover.
constexpr float min_playback_speed = 0.05f;

// "7"/"8", "1"/"2", "p", "0"/"9": each acts once per press, several in one frame in that order.
void handle_dev_keys(const KeyMap& keys, Sound* sound);
// Slows the song while the pimber's nose is raised (only while slow_motion_enabled is set).
void update_slow_motion(const FrameTime& ft, const Player& player, Sound* sound);
// "F9"–"F12" flip the four debug flags.
void handle_toggle_keys(const KeyMap& keys);

// The pieces of the above that need no sound, for the game's tests.
float lowered_visible_seconds(float seconds);          // one press of "7"
float raised_visible_seconds(float seconds);           // one press of "8"
float floored_playback_speed(float speed);
std::uint32_t position_seeked_back(std::uint32_t ms);  // one press of "9": never before 0
std::uint32_t position_seeked_ahead(std::uint32_t ms); // one press of "0"
// Slow motion's steps after the off-or-boosting test, at playback speed s with the nose at angle:
// the speed to set, if any. Updates speed_cap.
std::optional<float> slow_motion_speed(float dt, float angle, float s);
