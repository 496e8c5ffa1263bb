// input_device.cpp — the polled key and button state that the window (or a test) writes.
#include "platform/input_device.h"

bool InputDevice::get_keycode(int code) const { return keys_down_.count(code) != 0; }

void InputDevice::set_key(int code, bool down)
{
    if (down)
        keys_down_.insert(code);
    else
        keys_down_.erase(code);
}
