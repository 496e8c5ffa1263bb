// sample_buffer.h — the one block that holds a decoded song's 16-bit values. Its memory is never
// zero-filled, and it grows and shrinks in place where the system allows (large blocks are remapped,
// not copied), so a decoder writes each value once, straight into the block the game then reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SampleBuffer {
public:
    SampleBuffer() = default;
    explicit SampleBuffer(const std::vector<std::int16_t>& values);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer& other);
    SampleBuffer& operator=(const SampleBuffer& other);
    SampleBuffer(SampleBuffer&& other) noexcept;
    SampleBuffer& operator=(SampleBuffer&& other) noexcept;

    std::int16_t* data() { return values_; }
    const std::int16_t* data() const { return values_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    std::int16_t& operator[](std::size_t i) { return values_[i]; }
    const std::int16_t& operator[](std::size_t i) const { return values_[i]; }
    const std::int16_t* begin() const { return values_; }
    const std::int16_t* end() const { return values_ + size_; }

    // Room for at least count values in all, none of them written. Throws PlatformError naming the
    // size when the memory cannot be had.
    void reserve(std::size_t count);
    // The next count values' place, after the last one written, growing the block if need be; the
    // caller writes into it and then commits what it wrote.
    std::int16_t* room_for(std::size_t count);
    void commit(std::size_t count) { size_ += count; }
    // Gives back the memory past the last value.
    void shrink_to_fit();

    void push_back(std::int16_t value)
    {
        *room_for(1) = value;
        ++size_;
    }
    void assign(std::size_t count, std::int16_t value);
    void resize(std::size_t count, std::int16_t value = 0);

private:
    void reallocate(std::size_t count);
    void map_ahead(std::size_t count);

    std::int16_t* values_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t mapped_ = 0;  // values whose pages map_ahead has mapped in already
};

// "1.1 TB", "2.2 GB", "635.0 MB", "512 kB": a size in bytes for a message.
std::string byte_size_text(std::uint64_t bytes);
