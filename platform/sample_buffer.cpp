#include "platform/sample_buffer.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/platform_error.h"

namespace {

// Linux 5.14 and later map pages in ahead of their first write on request; elsewhere the request is
// refused and the pages fault in as they are written.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
constexpr std::size_t map_ahead_values = 1 << 20;  // 2 MB

// The most a process here could ever hold: the machine's memory and swap together. Asked before each
// allocation, since some allocators (the sanitizers') hand out address space far beyond it.
std::uint64_t memory_ceiling_bytes()
{
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return std::numeric_limits<std::uint64_t>::max();
    return (static_cast<std::uint64_t>(info.totalram) + info.totalswap) * info.mem_unit;
}

}  // namespace

SampleBuffer::SampleBuffer(const std::vector<std::int16_t>& values)
{
    reserve(values.size());
    if (!values.empty()) std::memcpy(values_, values.data(), values.size() * sizeof(std::int16_t));
    size_ = values.size();
}

SampleBuffer::~SampleBuffer() { std::free(values_); }

SampleBuffer::SampleBuffer(const SampleBuffer& other)
{
    reserve(other.size_);
    if (other.size_ > 0) std::memcpy(values_, other.values_, other.size_ * sizeof(std::int16_t));
    size_ = other.size_;
}

SampleBuffer& SampleBuffer::operator=(const SampleBuffer& other)
{
    if (this != &other) *this = SampleBuffer(other);
    return *this;
}

SampleBuffer::SampleBuffer(SampleBuffer&& other) noexcept
    : values_(other.values_), size_(other.size_), capacity_(other.capacity_), mapped_(other.mapped_)
{
    other.values_ = nullptr;
    other.size_ = other.capacity_ = other.mapped_ = 0;
}

SampleBuffer& SampleBuffer::operator=(SampleBuffer&& other) noexcept
{
    if (this != &other) {
        std::free(values_);
        values_ = other.values_;
        size_ = other.size_;
        capacity_ = other.capacity_;
        mapped_ = other.mapped_;
        other.values_ = nullptr;
        other.size_ = other.capacity_ = other.mapped_ = 0;
    }
    return *this;
}

void SampleBuffer::reallocate(std::size_t count)
{
    const std::uint64_t bytes = count > std::numeric_limits<std::uint64_t>::max() / 2
                                    ? std::numeric_limits<std::uint64_t>::max()
                                    : std::uint64_t{count} * 2;
    const std::uint64_t ceiling = memory_ceiling_bytes();
    if (bytes > ceiling)
        throw PlatformError("its decoded sound needs " + byte_size_text(bytes) +
                            " of memory, more than this machine's " + byte_size_text(ceiling));
    // realloc keeps the values written so far; for a large block the system moves its pages
    // rather than copying them.
    void* grown = std::realloc(values_, std::max<std::uint64_t>(bytes, 2));
    if (!grown)
        throw PlatformError("its decoded sound needs " + byte_size_text(bytes) + " of memory, more than is free");
    values_ = static_cast<std::int16_t*>(grown);
    capacity_ = count;
    mapped_ = std::min(mapped_, size_);
}

void SampleBuffer::reserve(std::size_t count)
{
    if (count > capacity_) reallocate(count);
}

// The pages of the next stretch of values are mapped in one call before they are written: a
// decoder fills them anyway, and a page fault for each page costs several times as much, above all
// in a virtual machine. Only a stretch ahead of the values written, so that a header that promises
// far more than the file holds costs no memory.
void SampleBuffer::map_ahead(std::size_t count)
{
    if (count <= mapped_ || !values_) return;
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::size_t end = std::min(capacity_, std::max(count, mapped_ + map_ahead_values));
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(values_ + mapped_);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(values_ + end);
    const std::uintptr_t from = (first + page - 1) / page * page, to = last / page * page;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    mapped_ = end;
}

std::int16_t* SampleBuffer::room_for(std::size_t count)
{
    if (count > capacity_ - size_) {
        // A stream without a frame count: half as much again each time, so few steps are needed,
        // but never more than the machine could hold when what is wanted would fit.
        const std::size_t wanted = size_ + count;
        const std::size_t most =
            static_cast<std::size_t>(std::min<std::uint64_t>(memory_ceiling_bytes() / 2, SIZE_MAX));
        reallocate(std::max(wanted, std::min(capacity_ + capacity_ / 2 + 4096, most)));
    }
    map_ahead(size_ + count);
    return values_ + size_;
}

void SampleBuffer::shrink_to_fit()
{
    if (capacity_ > size_ && size_ > 0) reallocate(size_);
}

void SampleBuffer::assign(std::size_t count, std::int16_t value)
{
    size_ = 0;
    resize(count, value);
}

void SampleBuffer::resize(std::size_t count, std::int16_t value)
{
    if (count > size_) {
        reserve(count);
        std::fill(values_ + size_, values_ + count, value);
    }
    size_ = count;
}

std::string byte_size_text(std::uint64_t bytes)
{
    char text[32];
    const double b = static_cast<double>(bytes);
    if (b >= 1e12)
        std::snprintf(text, sizeof text, "%.1f TB", b / 1e12);
    else if (b >= 1e9)
        std::snprintf(text, sizeof text, "%.1f GB", b / 1e9);
    else if (b >= 1e6)
        std::snprintf(text, sizeof text, "%.1f MB", b / 1e6);
    else
        std::snprintf(text, sizeof text, "%.0f kB", b / 1e3);
    return text;
}
