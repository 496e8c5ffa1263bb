// menu_test_support.h — helpers for the menu tests: a scripted mouse and pixel comparisons.
#pragma once
#include "platform/input_device.h"
#include "platform/pixel_buffer.h"

// A mouse with the pointer at (x, y) and the left button down or up.
InputDevice mouse_at(int x, int y, bool left_down);

// How many pixels differ between two pictures of the same size inside the rectangle
// of columns left … right − 1 and rows top … bottom − 1.
int pixels_differing(const PixelBuffer& a, const PixelBuffer& b, int left, int top, int right, int bottom);

// How many pixels of the rectangle are dark (every colour channel below 100): text, mostly.
int dark_pixels(const PixelBuffer& picture, int left, int top, int right, int bottom);
