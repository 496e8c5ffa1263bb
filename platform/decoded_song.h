// decoded_song.h — a whole song in memory: interleaved signed 16-bit samples at the file's own
// rate and channel count. Decoded once and never changed, it is shared: the envelope, the spectrum
// and the player all read this one block in place.
#pragma once
#include <cstdint>
#include <string>

#include "platform/sample_buffer.h"

class DecodedSong {
public:
    std::string path;
    std::int32_t channel_count = 0;
    std::int32_t sample_rate = 0;
    SampleBuffer samples;  // frame_count() × channel_count values

    // Frames actually decoded; 64 bits, since long songs at high rates pass 2^31 values.
    std::int64_t frame_count() const
    {
        return channel_count > 0 ? static_cast<std::int64_t>(samples.size()) / channel_count : 0;
    }
    std::int64_t byte_count() const { return static_cast<std::int64_t>(samples.size()) * 2; }
    // Milliseconds of the decoded frames, truncated.
    std::uint32_t play_length_ms() const { return length_ms_of(frame_count(), sample_rate); }

    static std::uint32_t length_ms_of(std::int64_t frames, std::int32_t rate)
    {
        if (rate <= 0 || frames <= 0) return 0;
        const std::int64_t ms = frames / rate * 1000 + frames % rate * 1000 / rate;
        return ms > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
    }
};
