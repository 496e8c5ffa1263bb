// key_codes.cpp — proof at compile time that every key code is SDL's scancode of the same key,
// so the window can copy SDL's keyboard state into the input device code for code.
#include "platform/key_codes.h"

#include <SDL_scancode.h>

static_assert(key_code::a == SDL_SCANCODE_A);
static_assert(key_code::p == SDL_SCANCODE_P);
static_assert(key_code::digit_1 == SDL_SCANCODE_1 && key_code::digit_2 == SDL_SCANCODE_2);
static_assert(key_code::digit_3 == SDL_SCANCODE_3 && key_code::digit_4 == SDL_SCANCODE_4);
static_assert(key_code::digit_5 == SDL_SCANCODE_5 && key_code::digit_6 == SDL_SCANCODE_6);
static_assert(key_code::digit_7 == SDL_SCANCODE_7 && key_code::digit_8 == SDL_SCANCODE_8);
static_assert(key_code::digit_9 == SDL_SCANCODE_9 && key_code::digit_0 == SDL_SCANCODE_0);
static_assert(key_code::escape == SDL_SCANCODE_ESCAPE);
static_assert(key_code::space == SDL_SCANCODE_SPACE);
static_assert(key_code::f1 == SDL_SCANCODE_F1 && key_code::f2 == SDL_SCANCODE_F2);
static_assert(key_code::f3 == SDL_SCANCODE_F3 && key_code::f4 == SDL_SCANCODE_F4);
static_assert(key_code::f5 == SDL_SCANCODE_F5 && key_code::f6 == SDL_SCANCODE_F6);
static_assert(key_code::f7 == SDL_SCANCODE_F7 && key_code::f8 == SDL_SCANCODE_F8);
static_assert(key_code::f9 == SDL_SCANCODE_F9 && key_code::f10 == SDL_SCANCODE_F10);
static_assert(key_code::f11 == SDL_SCANCODE_F11 && key_code::f12 == SDL_SCANCODE_F12);
static_assert(key_code::right == SDL_SCANCODE_RIGHT && key_code::left == SDL_SCANCODE_LEFT);
static_assert(key_code::down == SDL_SCANCODE_DOWN && key_code::up == SDL_SCANCODE_UP);
// The mouse button shares the input device's code space; it must not clash with any key.
static_assert(key_code::mouse_left >= SDL_NUM_SCANCODES);
