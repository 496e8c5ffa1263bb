// pixel_buffer.h — decoded RGBA pixels in memory: what an image file becomes before it is drawn.
// Holds no texture, so sprites and images built from it work without a window.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height);  // transparent black

    int width() const { return width_; }
    int height() const { return height_; }
    bool is_null() const { return width_ == 0 || height_ == 0; }
    // Non-premultiplied RGBA, 4 bytes a pixel, rows top to bottom.
    const std::uint8_t* data() const { return pixels_.data(); }
    // Writable access counts as a change of the picture (see identity()).
    std::uint8_t* data();
    std::uint32_t rgba_at(int x, int y) const;  // 0xRRGGBBAA
    void set_rgba(int x, int y, std::uint32_t rgba);

    // A token that stands for these exact pixels: copies share it, any write gets a fresh one.
    // Graphic contexts key their textures on it and hold it weakly, so a texture can never be
    // reused for a different picture that happens to live at the same address.
    const std::shared_ptr<const void>& identity() const;

private:
    void changed() { identity_.reset(); }

    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    mutable std::shared_ptr<const void> identity_;
};

// Reads a PNG or JPEG file (the type follows from its contents).
// Throws PlatformError naming the file when it is missing or unreadable.
PixelBuffer load_pixel_buffer(const std::string& path);
