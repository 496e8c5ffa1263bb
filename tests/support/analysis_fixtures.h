// analysis_fixtures.h — small songs of known content for the music-analysis tests, built from
// sample arrays in memory so no decoder is needed.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/envelope.h"
#include "platform/sound_engine.h"

namespace analysis_fixtures {

// Interleaved 16-bit values: frames × channels, each from sample(frame, channel).
inline std::vector<std::int16_t> make_values(std::int64_t frames, int channels,
                                             const std::function<std::int16_t(std::int64_t, int)>& sample)
{
    std::vector<std::int16_t> values(static_cast<std::size_t>(frames * channels));
    for (std::int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) values[static_cast<std::size_t>(f * channels + c)] = sample(f, c);
    return values;
}

inline AudioStreamFormat s16_format(std::int64_t frames, int rate, int channels)
{
    AudioStreamFormat format;
    format.channel_count = channels;
    format.frame_count = static_cast<std::int32_t>(frames);
    format.sample_rate = rate;
    format.sample_format = SampleFormat::s16;
    return format;
}

// A shared block holding a copy of the values, as the envelope keeps the decoded song.
inline std::shared_ptr<const void> shared_block(const std::vector<std::int16_t>& values)
{
    const auto copy = std::make_shared<const std::vector<std::int16_t>>(values);
    return std::shared_ptr<const void>(copy, copy->data());
}

// Builds the program-wide envelope from interleaved values; the play length defaults to the
// values' own length in whole milliseconds.
inline void build_from(const std::vector<std::int16_t>& values, int rate, int channels, std::int64_t play_ms = -1)
{
    const std::int64_t frames = static_cast<std::int64_t>(values.size()) / channels;
    if (play_ms < 0) play_ms = frames * 1000 / rate;
    build_envelope_from(s16_format(frames, rate, channels), shared_block(values), static_cast<std::uint32_t>(play_ms),
                        static_cast<std::int64_t>(values.size() * 2));
}

// A low drum hit: a 60 Hz tone with a short attack and a 0.15 s decay.
inline double kick_at(double seconds_since_hit)
{
    if (seconds_since_hit < 0 || seconds_since_hit > 0.4) return 0;
    const double attack = std::min(1.0, seconds_since_hit / 0.002);
    return attack * std::exp(-seconds_since_hit / 0.15) * std::sin(2 * M_PI * 60 * seconds_since_hit);
}

}  // namespace analysis_fixtures
