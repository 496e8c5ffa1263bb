/*
 * Helpers for the menu tests. One builds a mouse placed and clicked by hand. The others count
 * pixels inside a half-open rectangle: either the pixels that differ between two pictures, or the
 * dark pixels of one picture.
 */
#include "menu_test_support.h"

#include "platform/key_codes.h"

InputDevice mouse_at(int x, int y, bool left_down)
{
    InputDevice mouse;
    mouse.set_position(x, y);
    mouse.set_key(key_code::mouse_left, left_down);
    return mouse;
}

int pixels_differing(const PixelBuffer& a, const PixelBuffer& b, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a.rgba_at(x, y) != b.rgba_at(x, y)) ++count;
    return count;
}

int dark_pixels(const PixelBuffer& picture, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint32_t p = picture.rgba_at(x, y);
            // Red is in the top byte, then green, then blue. Alpha in the low byte is not checked,
            // so a dark pixel counts whatever its alpha.
            const int r = (p >> 24) & 0xFF, g = (p >> 16) & 0xFF, b = (p >> 8) & 0xFF;
            if (r < 100 && g < 100 && b < 100) ++count;
        }
    }
    return count;
}
