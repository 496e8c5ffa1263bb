// pixel_buffer.cpp — RGBA pixels in memory, and where a picture file's pixels come from.
#include "platform/pixel_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "platform/image_decode.h"
#include "platform/image_preloader.h"

namespace {
// From a few pages on; smaller pictures share the heap as usual.
constexpr std::size_t own_mapping_from_bytes = 64 * 1024;

std::uint8_t* allocate_zeroed(std::size_t bytes)
{
    if (bytes < own_mapping_from_bytes) {
        void* p = std::calloc(bytes, 1);
        if (!p) throw std::bad_alloc();
        return static_cast<std::uint8_t*>(p);
    }
    // Mapped in whole at once: every page is written soon after, and one call is far cheaper
    // than a fault for each page, above all in a virtual machine.
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<std::uint8_t*>(p);
}

void free_bytes(std::uint8_t* p, std::size_t bytes)
{
    if (!p) return;
    if (bytes < own_mapping_from_bytes)
        std::free(p);
    else
        ::munmap(p, bytes);
}
}  // namespace

PixelBuffer::Storage::Storage(std::size_t bytes) : bytes_(bytes ? allocate_zeroed(bytes) : nullptr), size_(bytes) {}

PixelBuffer::Storage::~Storage() { free_bytes(bytes_, size_); }

PixelBuffer::Storage::Storage(const Storage& other) : Storage(other.size_)
{
    if (size_) std::memcpy(bytes_, other.bytes_, size_);
}

PixelBuffer::Storage& PixelBuffer::Storage::operator=(const Storage& other)
{
    if (this != &other) *this = Storage(other);
    return *this;
}

PixelBuffer::Storage::Storage(Storage&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0))
{}

PixelBuffer::Storage& PixelBuffer::Storage::operator=(Storage&& other) noexcept
{
    if (this != &other) {
        free_bytes(bytes_, size_);
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

PixelBuffer::PixelBuffer(int width, int height)
    : width_(width > 0 ? width : 0),
      height_(height > 0 ? height : 0),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4)
{}

std::uint8_t* PixelBuffer::data()
{
    if (!has_pixels()) return nullptr;
    changed();
    return pixels_.data();
}

void PixelBuffer::release_pixels()
{
    identity();  // made now if need be, so that it outlives the pixels
    pixels_ = Storage();
}

std::uint32_t PixelBuffer::rgba_at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !has_pixels()) return 0;
    const std::uint8_t* p = pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void PixelBuffer::set_rgba(int x, int y, std::uint32_t rgba)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !has_pixels()) return;
    changed();
    std::uint8_t* p = pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    p[0] = std::uint8_t(rgba >> 24);
    p[1] = std::uint8_t(rgba >> 16);
    p[2] = std::uint8_t(rgba >> 8);
    p[3] = std::uint8_t(rgba);
}

const std::shared_ptr<const void>& PixelBuffer::identity() const
{
    if (!identity_) identity_ = std::make_shared<const char>('\0');
    return identity_;
}

PixelBuffer load_pixel_buffer(const std::string& path)
{
    if (ImagePreloader* preloader = ImagePreloader::current()) {
        PixelBuffer preloaded = preloader->take(path);
        if (!preloaded.is_null()) return preloaded;
    }
    return decode_image_file(path);
}
