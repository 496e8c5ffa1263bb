// key_map.h — the game's only view of the keyboard: 19 named keys polled once a frame,
// answering "is it down" (a level) and "did it just go down" (a rising edge).
#pragma once
#include <map>
#include <string>

class InputDevice;

class KeyMap {
public:
    KeyMap();
    ~KeyMap();

    void update(const InputDevice& keyboard);
    bool is_down(const std::string& name) const;
    bool was_pressed(const std::string& name) const;

private:
    std::map<std::string, int> key_codes;
    std::map<int, bool> down_now;
    std::map<int, bool> down_last_frame;
};
