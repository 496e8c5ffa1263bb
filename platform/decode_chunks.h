// decode_chunks.h — collects decoded samples in fixed-size chunks and joins them once at the end,
// so a long song never needs the doubling headroom of a growing vector.
#pragma once
#include <cstdint>
#include <cstring>
#include <list>
#include <vector>

class DecodeChunks {
public:
    // Appends count values.
    void append(const std::int16_t* values, std::int64_t count) {
        while (count > 0) {
            if (chunks_.empty() || chunks_.back().size() == chunk_values) {
                chunks_.emplace_back();
                chunks_.back().reserve(chunk_values);
            }
            std::vector<std::int16_t>& last = chunks_.back();
            const std::int64_t room = static_cast<std::int64_t>(chunk_values - last.size());
            const std::int64_t n = count < room ? count : room;
            last.insert(last.end(), values, values + n);
            values += n;
            count -= n;
            total_ += n;
        }
    }
    std::int64_t size() const { return total_; }
    // Moves everything into one vector, freeing each chunk as it is copied.
    std::vector<std::int16_t> join() {
        std::vector<std::int16_t> out(static_cast<std::size_t>(total_));
        std::size_t at = 0;
        while (!chunks_.empty()) {
            std::vector<std::int16_t>& c = chunks_.front();
            if (!c.empty()) std::memcpy(out.data() + at, c.data(), c.size() * sizeof(std::int16_t));
            at += c.size();
            chunks_.pop_front();
        }
        total_ = 0;
        return out;
    }

private:
    static constexpr std::size_t chunk_values = 1u << 20;
    std::list<std::vector<std::int16_t>> chunks_;
    std::int64_t total_ = 0;
};
