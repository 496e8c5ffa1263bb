/*
 * Maps the game's key names to key codes and keeps two snapshots of key states per code, so a
 * fresh press can be told from a held key. update must run once per frame before any query: it
 * copies the current snapshot into the previous one, then polls the keyboard.
 */
#include "shell/common/key_map.h"

#include "platform/input_device.h"
#include "platform/key_codes.h"

KeyMap::KeyMap()
{
    // Names are case-sensitive: "F1" is mapped, "f1" is not and always reads as up.
    key_codes["p"] = key_code::p;
    key_codes["esc"] = key_code::escape;
    key_codes["9"] = key_code::digit_9;
    key_codes["0"] = key_code::digit_0;
    key_codes["left"] = key_code::left;
    key_codes["right"] = key_code::right;
    key_codes["up"] = key_code::up;
    key_codes["down"] = key_code::down;
    key_codes["space"] = key_code::space;
    key_codes["7"] = key_code::digit_7;
    key_codes["8"] = key_code::digit_8;
    key_codes["1"] = key_code::digit_1;
    key_codes["2"] = key_code::digit_2;
    key_codes["F1"] = key_code::f1;
    key_codes["F2"] = key_code::f2;
    key_codes["F12"] = key_code::f12;
    key_codes["F11"] = key_code::f11;
    key_codes["F10"] = key_code::f10;
    key_codes["F9"] = key_code::f9;
}

KeyMap::~KeyMap()
{
    down_last_frame.clear();
    down_now.clear();
    key_codes.clear();
}

void KeyMap::update(const InputDevice& keyboard)
{
    // The copy must come before the poll; in the other order both maps would hold the same states
    // and was_pressed could never be true.
    for (const auto& [code, down] : down_now) down_last_frame[code] = down;
    for (const auto& [name, code] : key_codes) down_now[code] = keyboard.get_keycode(code);
}

bool KeyMap::is_down(const std::string& name) const
{
    const auto key = key_codes.find(name);
    // An unmapped name reads as up rather than failing.
    if (key == key_codes.end()) return false;
    const auto state = down_now.find(key->second);
    return state != down_now.end() && state->second;
}

bool KeyMap::was_pressed(const std::string& name) const
{
    const auto key = key_codes.find(name);
    if (key == key_codes.end()) return false;
    const auto before = down_last_frame.find(key->second);
    // Before the second update the previous snapshot has no entries, so a key already held at
    // start-up counts as pressed on the first frame it is polled.
    if (before != down_last_frame.end() && before->second) return false;
    return is_down(name);
}
