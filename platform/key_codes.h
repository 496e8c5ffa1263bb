// key_codes.h — the platform's codes for the physical keys the game reads.
// The digits are the main keyboard's top row, not the numeric keypad.
#pragma once

namespace key_code {
// The values are the USB HID usage numbers of the keys (SDL's scancodes share them).
constexpr int a = 4;
constexpr int p = 19;
constexpr int digit_1 = 30, digit_2 = 31, digit_3 = 32, digit_4 = 33, digit_5 = 34;
constexpr int digit_6 = 35, digit_7 = 36, digit_8 = 37, digit_9 = 38, digit_0 = 39;
constexpr int escape = 41;
constexpr int space = 44;
constexpr int f1 = 58, f2 = 59, f3 = 60, f4 = 61, f5 = 62, f6 = 63;
constexpr int f7 = 64, f8 = 65, f9 = 66, f10 = 67, f11 = 68, f12 = 69;
constexpr int right = 79, left = 80, down = 81, up = 82;
// The mouse's left button, read through the mouse's get_keycode.
constexpr int mouse_left = 1000;
}  // namespace key_code
