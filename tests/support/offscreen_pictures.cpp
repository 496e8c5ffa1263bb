// offscreen_pictures.cpp — test pictures and pixel searches over an offscreen context.
#include "support/offscreen_pictures.h"

#include <algorithm>

namespace offscreen {

PixelBuffer solid_picture(int width, int height, std::uint32_t rgba)
{
    PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.set_rgba(x, y, rgba);
    return picture;
}

std::uint32_t coordinate_colour(int x, int y)
{
    // Only the low 8 bits of x and y are kept, so past 256 the colours repeat (x = 300 gives red
    // 44). The low 16 bits are always blue 0x80 and alpha 0xFF.
    return (std::uint32_t(x & 0xFF) << 24) | (std::uint32_t(y & 0xFF) << 16) | 0x80FFu;
}

PixelBuffer coordinate_picture(int width, int height)
{
    PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.set_rgba(x, y, coordinate_colour(x, y));
    return picture;
}

PixelBox box_where(const GraphicContext& gc, const std::function<bool(std::uint32_t)>& test)
{
    // Each call reads the whole picture back from the context once.
    const PixelBuffer picture = gc.read_pixels();
    // The box starts inverted (left = width, right = 0), so it stays empty when no pixel passes,
    // and the first match sets all four sides.
    PixelBox box{picture.width(), picture.height(), 0, 0};
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (test(picture.rgba_at(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive, hence the + 1: a single match at (3, 5) gives
                // columns 3…4 and rows 5…6.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

int count_where(const GraphicContext& gc, const std::function<bool(std::uint32_t)>& test)
{
    const PixelBuffer picture = gc.read_pixels();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (test(picture.rgba_at(x, y))) ++count;
    return count;
}

}  // namespace offscreen
