// input_device.h — polled keyboard and mouse state. The window writes it; a test may write it too.
#pragma once
#include <set>

class InputDevice {
public:
    // Keyboard: whether the key with this code (see key_codes.h) is held. Every key reads up
    // while the window lacks the keyboard focus.
    bool get_keycode(int code) const;
    // Mouse: pointer in drawing-space pixels, not clamped; the left button as a level.
    int get_x() const { return x_; }
    int get_y() const { return y_; }

    void set_key(int code, bool down);
    void release_all_keys() { keys_down_.clear(); }
    void set_position(int x, int y)
    {
        x_ = x;
        y_ = y;
    }

private:
    std::set<int> keys_down_;
    int x_ = 0, y_ = 0;
};
