// offscreen_pictures.h — small pictures to draw and ways to look at what an offscreen context shows.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/graphic_context.h"
#include "platform/pixel_buffer.h"

namespace offscreen {

// Every pixel the same 0xRRGGBBAA.
PixelBuffer solid_picture(int width, int height, std::uint32_t rgba);
// Each pixel tells where it is: red = x, green = y, blue 0x80, opaque (sizes up to 256).
PixelBuffer coordinate_picture(int width, int height);
std::uint32_t coordinate_colour(int x, int y);

// The smallest rectangle of pixels for which the test holds; empty (right <= left) when none does.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};
PixelBox box_where(const GraphicContext& gc, const std::function<bool(std::uint32_t)>& test);
int count_where(const GraphicContext& gc, const std::function<bool(std::uint32_t)>& test);

inline std::uint8_t red_of(std::uint32_t rgba) { return std::uint8_t(rgba >> 24); }
inline std::uint8_t green_of(std::uint32_t rgba) { return std::uint8_t(rgba >> 16); }
inline std::uint8_t blue_of(std::uint32_t rgba) { return std::uint8_t(rgba >> 8); }
inline std::uint8_t alpha_of(std::uint32_t rgba) { return std::uint8_t(rgba); }

}  // namespace offscreen
