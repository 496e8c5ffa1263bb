// toggle_keys.h — the F9–F12 debug toggles.
#pragma once

class KeyMap;

// "F9"–"F12" flip the four debug flags of dev_settings.h.
void handle_toggle_keys(const KeyMap& keys);
