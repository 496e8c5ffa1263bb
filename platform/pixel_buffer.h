// pixel_buffer.h — decoded RGBA pixels in memory: what an image file becomes before it is drawn.
// Holds no texture, so sprites and images built from it work without a window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height);  // transparent black

    int width() const { return width_; }
    int height() const { return height_; }
    bool is_null() const { return width_ == 0 || height_ == 0; }
    // False once the pixels have gone to a texture (see release_pixels()): the picture keeps its
    // size and can still be drawn there, but its pixels can no longer be read.
    bool has_pixels() const { return !pixels_.empty(); }
    // Non-premultiplied RGBA, 4 bytes a pixel, rows top to bottom; null without pixels.
    const std::uint8_t* data() const { return has_pixels() ? pixels_.data() : nullptr; }
    // Writable access counts as a change of the picture (see identity()).
    std::uint8_t* data();
    std::uint32_t rgba_at(int x, int y) const;  // 0xRRGGBBAA; 0 outside, or without pixels
    void set_rgba(int x, int y, std::uint32_t rgba);
    // Frees the pixels of a picture that is only ever drawn, once its texture exists; the
    // identity stays, so the texture is still found by it.
    void release_pixels();

    // A token that stands for these exact pixels: copies share it, any write gets a fresh one.
    // Graphic contexts key their textures on it and hold it weakly, so a texture can never be
    // reused for a different picture that happens to live at the same address.
    const std::shared_ptr<const void>& identity() const;

    // The pixel bytes, all zero when made. Large pictures take their memory straight from the
    // system, whose fresh pages read as zero already, so nothing is written to them before a
    // decoder writes the picture itself; and freeing one gives it back at once, whichever thread
    // read it: the malloc arena of a worker that read pictures would otherwise keep what they
    // leave when their pixels go to textures.
    class Storage {
    public:
        Storage() = default;
        explicit Storage(std::size_t bytes);
        ~Storage();
        Storage(const Storage& other);
        Storage& operator=(const Storage& other);
        Storage(Storage&& other) noexcept;
        Storage& operator=(Storage&& other) noexcept;

        std::uint8_t* data() const { return bytes_; }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }

    private:
        std::uint8_t* bytes_ = nullptr;
        std::size_t size_ = 0;
    };

private:
    void changed() { identity_.reset(); }

    int width_ = 0, height_ = 0;
    Storage pixels_;
    mutable std::shared_ptr<const void> identity_;
};

// Reads a PNG or JPEG file (the type follows from its contents), or takes the picture the
// preloader has already read from it (see image_preloader.h).
// Throws PlatformError naming the file when it is missing or unreadable.
PixelBuffer load_pixel_buffer(const std::string& path);
