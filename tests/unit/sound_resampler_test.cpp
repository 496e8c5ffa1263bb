// The band-limited resampler on its own: every frame it renders sounds exactly the song position
// it stands for, a restart fills the filter's history from the song, and around the song there
// is silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/decoded_song.h"
#include "platform/song_resampler.h"

namespace {

// A mono song of values given by a function of the frame.
template <typename F>
DecodedSong song_of(std::int64_t frames, F value)
{
    DecodedSong song;
    song.sample_rate = 44100;
    song.channel_count = 1;
    for (std::int64_t f = 0; f < frames; ++f) song.samples.push_back(static_cast<std::int16_t>(value(f)));
    return song;
}

std::vector<float> read(SongResampler& r, double step, int frames)
{
    std::vector<float> out(static_cast<std::size_t>(frames));
    r.read(step, out.data(), frames);
    return out;
}

// Steps of the game: 44.1 kHz to 48 kHz at speed 1 and in slow motion, 8 kHz up to 48 kHz, a test
// song of 1000 Hz up to 44.1 kHz, and song frames skipped at speeds above 1.
const double steps[] = {44100.0 / 48000, 0.55 * 44100 / 48000, 8000.0 / 48000, 1000.0 / 44100, 1.7, 3.0};

}  // namespace

// On a ramp, whose every value is its own frame number (less an offset), the value rendered is
// the position rendered: frame k after a restart at p sounds p + k × step, wherever between two
// frames p lies, upward and downward.
TEST(SongResampler, EachFrameSoundsItsPositionFromARestartOn)
{
    const DecodedSong song = song_of(30000, [](std::int64_t f) { return f - 15000; });
    SongResampler resampler(song, ChannelMap(1, 2));
    for (double step : steps) {
        for (double position : {14000.0, 14000.3, 14123.77}) {
            SCOPED_TRACE("step " + std::to_string(step) + " from " + std::to_string(position));
            resampler.restart(position, step);
            const std::vector<float> out = read(resampler, step, 600);
            for (int k = 0; k < 600; ++k) ASSERT_NEAR(out[k], position + k * step - 15000, 0.05) << k;
        }
    }
}

// A restart renders what playing on through that position would have, so a seek or a resume
// sounds the song, not the filter filling up.
TEST(SongResampler, ARestartSoundsAsPlayingOnWouldHave)
{
    std::uint32_t state = 7;
    const DecodedSong song = song_of(40000, [&state](std::int64_t) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF) - 16384;
    });
    SongResampler resampler(song, ChannelMap(1, 1));
    for (double step : steps) {
        SCOPED_TRACE(step);
        const double position = 20000.25;
        const int before = 500;
        resampler.restart(position - before * step, step);
        const std::vector<float> played_on = read(resampler, step, before + 300);
        resampler.restart(position, step);
        const std::vector<float> restarted = read(resampler, step, 300);
        for (int k = 0; k < 300; ++k) ASSERT_NEAR(restarted[k], played_on[before + k], 0.5) << k;
    }
}

// Before the song's first frame and past its last there is silence: the filter rings out of the
// song and then renders nothing.
TEST(SongResampler, AroundTheSongIsSilence)
{
    const DecodedSong song = song_of(2000, [](std::int64_t) { return 10000; });
    SongResampler resampler(song, ChannelMap(1, 1));
    for (double step : steps) {
        SCOPED_TRACE(step);
        resampler.restart(-200 * step - 64 * std::max(1.0, step), step);
        const std::vector<float> before = read(resampler, step, 200);
        for (float v : before) ASSERT_EQ(v, 0.0f);
        resampler.restart(2000 + 64 * std::max(1.0, step), step);
        const std::vector<float> after = read(resampler, step, 200);
        for (float v : after) ASSERT_EQ(v, 0.0f);
        resampler.restart(1000, step);
        const std::vector<float> inside = read(resampler, step, 10);
        for (float v : inside) ASSERT_NEAR(v, 10000, 2);
    }
}
