// pixel_buffer.cpp — RGBA pixels in memory and reading them from PNG and JPEG files.
#include "platform/pixel_buffer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/platform_error.h"

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4, 0) {}

std::uint8_t* PixelBuffer::data() {
    changed();
    return pixels_.data();
}

std::uint32_t PixelBuffer::rgba_at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void PixelBuffer::set_rgba(int x, int y, std::uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    changed();
    std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    p[0] = std::uint8_t(rgba >> 24);
    p[1] = std::uint8_t(rgba >> 16);
    p[2] = std::uint8_t(rgba >> 8);
    p[3] = std::uint8_t(rgba);
}

const std::shared_ptr<const void>& PixelBuffer::identity() const {
    if (!identity_) identity_ = std::make_shared<const char>('\0');
    return identity_;
}

PixelBuffer load_pixel_buffer(const std::string& path) {
    // Check readability first so that the message names the real cause (a missing file,
    // no permission) instead of the image library's generic complaint.
    {
        std::ifstream probe(path, std::ios::binary);
        if (!probe) {
            const int error = errno;
            throw PlatformError("cannot open image file '" + path + "': " +
                                (error ? std::strerror(error) : "cannot be read"));
        }
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) throw PlatformError("cannot read image file '" + path + "': " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) throw PlatformError("cannot convert image file '" + path + "': " + SDL_GetError());

    PixelBuffer pixels(rgba->w, rgba->h);
    if (!pixels.is_null()) {
        std::uint8_t* out = pixels.data();
        SDL_LockSurface(rgba);
        const auto* in = static_cast<const std::uint8_t*>(rgba->pixels);
        const std::size_t row_bytes = std::size_t(rgba->w) * 4;
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out + std::size_t(y) * row_bytes, in + std::size_t(y) * std::size_t(rgba->pitch), row_bytes);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    if (pixels.is_null()) throw PlatformError("image file '" + path + "' holds no pixels");
    return pixels;
}
