// dev_settings.h — the program-wide settings that the developer keys and the F9–F12 debug toggles
// change: the span of song across the screen and the four debug flags. The level, the analysis
// and the HUD read them.
#pragma once

extern float visible_seconds;     // seconds of song across the screen's width; 4 at start
extern bool slow_motion_enabled;  // F9
extern bool show_debug_text;      // F10
extern bool show_spectrum_view;   // F11
extern bool show_envelope_view;   // F12

// "7" never takes the span below this: at 0 the screen mapping divides by zero, below it runs backward.
constexpr float min_visible_seconds = 0.25f;
