/*
 * Defines the shared debug settings: a four-second span, all four toggles off.
 */
#include "shell/common/dev_settings.h"

float visible_seconds = 4.0f;
bool slow_motion_enabled = false;
bool show_debug_text = false;
bool show_spectrum_view = false;
bool show_envelope_view = false;
