// dev_keys.h — the developer keys, the F9–F12 debug toggles and the slow-motion effect,
// with the program-wide settings they change.
#pragma once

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

void handle_dev_keys(const KeyMap& keys, Sound* sound);
void update_slow_motion(const FrameTime& ft, const Player& player, Sound* sound);
void handle_toggle_keys(const KeyMap& keys);
