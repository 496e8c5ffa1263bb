// The debug toggles. They run late in the frame, so a flip shows from the next frame on.
#include "shell/toggle_keys.h"

#include "shell/common/dev_settings.h"
#include "shell/common/key_map.h"

void handle_toggle_keys(const KeyMap& keys)
{
    if (keys.was_pressed("F9")) slow_motion_enabled = !slow_motion_enabled;
    if (keys.was_pressed("F10")) show_debug_text = !show_debug_text;
    if (keys.was_pressed("F11")) show_spectrum_view = !show_spectrum_view;
    if (keys.was_pressed("F12")) show_envelope_view = !show_envelope_view;
}
