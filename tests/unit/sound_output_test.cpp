// What reaches the speakers: a song at another rate than the output's is resampled without new
// tones and without loss, a song at the output's rate at speed 1 passes through unchanged, speed
// changes are heard without a click, and a resampled song is heard to its last frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/decoded_song.h"
#include "platform/sound_headless.h"
#include "platform/sound_player.h"
#include "tools/song_synth/song_synth.h"
#include "tools/sound_quality_bench/tone_spectrum.h"

namespace {

constexpr int buffer_frames = 960;

std::shared_ptr<const DecodedSong> song_from(const std::vector<std::int16_t>& values, int rate, int channels)
{
    auto song = std::make_shared<DecodedSong>();
    song->path = "(in memory)";
    song->sample_rate = rate;
    song->channel_count = channels;
    song->samples = SampleBuffer(values);
    return song;
}

// A steady tone over a noise floor of one step, so that the song's own rounding is noise, not spurs.
std::shared_ptr<const DecodedSong> tone_song(double seconds, double hz, int rate, int channels)
{
    song_synth::SongPlan plan = song_synth::tone_song(seconds, hz, 0.5, rate, channels);
    plan.noise_amplitude = 1.0 / 32767;
    return song_from(song_synth::to_s16(song_synth::render(plan)), rate, channels);
}

// Every frame its own pseudo-random values, so a run of output frames shows which song frames they are.
std::shared_ptr<const DecodedSong> noise_song(std::int64_t frames, int rate, int channels)
{
    std::vector<std::int16_t> values(static_cast<std::size_t>(frames * channels));
    std::uint32_t state = 3;
    for (auto& v : values) {
        state = state * 214013u + 2531011u;
        v = static_cast<std::int16_t>(static_cast<int>((state >> 16) & 0x7FFF) - 16384);
    }
    return song_from(values, rate, channels);
}

// Plays the song from its start on a clock moved by hand, in buffers as an output at `rate` asks
// for them; before each buffer, `steer` may change the player (its speed) at that moment.
std::vector<std::int16_t> play(std::shared_ptr<const DecodedSong> song, int rate, int channels, int buffers,
                               const std::function<void(SoundPlayer&)>& steer = {})
{
    double now = 0;
    SoundPlayer player(
        song, [&now] { return now; }, false);
    player.set_output(rate, channels, 0);
    std::vector<std::int16_t> out(static_cast<std::size_t>(buffers) * buffer_frames * channels);
    for (int b = 0; b < buffers; ++b) {
        now = static_cast<double>(b) * buffer_frames / rate;
        if (steer) steer(player);
        player.mix(out.data() + static_cast<std::size_t>(b) * buffer_frames * channels, buffer_frames);
    }
    return out;
}

}  // namespace

// Linear interpolation put a 15 kHz tone's images 12 dB under it and dulled it by 3.4 dB.
TEST(SoundOutput, AToneAtAnotherRateIsHeardWithoutSpursOrLoss)
{
    struct Case {
        int song_rate;
        double tone_hz;
        float speed;
        double spurs_below_db;
    };
    const Case cases[] = {
        {44100, 15000, 1.0f, 90},   // most songs, on the common 48 kHz output
        {44100, 15000, 0.55f, 70},  // in slow motion
        {8000, 3000, 1.0f, 90},     // a slow song, far up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.song_rate) + " Hz song at speed " + std::to_string(c.speed));
        const auto song = tone_song(std::max(3.0, 1.5 * tone_spectrum_frames / c.song_rate), c.tone_hz, c.song_rate, 2);
        const ToneSpectrum in =
            measure_tone({song->samples.data(), song->samples.size()}, 2, 0, c.song_rate, c.tone_hz);
        const int buffers = static_cast<int>(2.5 / c.speed * 48000 / buffer_frames);
        const auto out = play(song, 48000, 2, buffers, [&c](SoundPlayer& p) { p.set_speed(c.speed); });
        for (int channel : {0, 1}) {
            const ToneSpectrum heard = measure_tone(out, 2, channel, 48000, c.tone_hz * c.speed);
            EXPECT_LT(heard.spur_db, -c.spurs_below_db) << "at " << heard.spur_hz << " Hz";
            EXPECT_NEAR(20 * std::log10(heard.level / in.level), 0.0, 0.5);
        }
    }
}

// At the song's own rate and speed 1 the song's values are what is played, also once the speed
// has been changed and is back at 1, when the tape glides back onto whole frames.
TEST(SoundOutput, AtTheSongsRateAndSpeedOneTheSongPassesThroughUnchanged)
{
    const auto song = noise_song(44100 * 3, 44100, 2);
    auto sound = make_headless_sound(song, false);
    sound->player().record_headless_output(true);
    advance_headless_sound(*sound, 200);
    const auto first = sound->player().take_headless_output();
    ASSERT_EQ(first.size(), 2u * 8820);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), song->samples.data()));

    for (float speed : {0.8f, 0.87f, 1.3f}) {
        SCOPED_TRACE(speed);
        sound->set_playback_speed(speed);
        advance_headless_sound(*sound, 250);
        sound->set_playback_speed(1.0f);
        advance_headless_sound(*sound, 100);
        sound->player().take_headless_output();
        advance_headless_sound(*sound, 100);
        const auto later = sound->player().take_headless_output();
        ASSERT_EQ(later.size(), 2u * 4410);
        const std::int16_t* s = song->samples.data();
        const std::int16_t* end = s + song->samples.size();
        const std::int16_t* at = std::search(s, end, later.begin(), later.begin() + 4);
        ASSERT_NE(at, end) << "the output is not the song's own values";
        ASSERT_EQ((at - s) % 2, 0);
        EXPECT_TRUE(std::equal(later.begin(), later.end(), at));
    }
}

// The speed falls and climbs every buffer as slow motion makes it, into and out of the song's own
// values where the rates match: the tone bends, but never jumps. A jump, even of half a frame,
// shows in the third difference of the samples far above what the tone itself gives.
TEST(SoundOutput, SpeedChangesAreHeardWithoutAClick)
{
    const double hz = 1000;
    for (int song_rate : {48000, 44100}) {
        SCOPED_TRACE(song_rate);
        const auto song = tone_song(6, hz, song_rate, 1);
        float speed = 1.0f;
        float largest_change = 0;
        int phase = 0;  // holding at 1, falling toward 0.5, climbing back to 1
        int held = 0;
        const auto out = play(song, 48000, 1, 300, [&](SoundPlayer& p) {
            const float before = speed;
            const float song_dt = 0.02f * speed;
            if (phase == 0 && ++held > 15) phase = 1, held = 0;
            if (phase == 1 && (speed -= 0.8f * song_dt) <= 0.5f) phase = 2;
            if (phase == 2 && (speed += 0.4f * song_dt) > 1.0f) speed = 1.0f, phase = 0;
            largest_change = std::max(largest_change, std::abs(speed - before));
            p.set_speed(speed);
        });
        // The steadiest a 16-bit tone of this level can be: its own third difference at its
        // highest pitch, what a change of pitch adds where it falls on a steep part of the wave,
        // and the rounding of the song's and the output's values.
        const double amplitude = 0.5 * 32767;
        const double w = 2 * M_PI * hz / 48000;
        const double limit =
            1.05 * amplitude * std::pow(2 * std::sin(w / 2), 3) + 1.05 * amplitude * w * largest_change + 8;
        double worst = 0;
        std::size_t worst_at = 0;
        for (std::size_t n = 200; n < out.size(); ++n) {
            const double d3 = out[n] - 3.0 * out[n - 1] + 3.0 * out[n - 2] - out[n - 3];
            if (std::abs(d3) > worst) worst = std::abs(d3), worst_at = n;
        }
        EXPECT_LT(worst, limit) << "at output frame " << worst_at;
    }
}

// The song ends when its last frame is heard, not when it enters the filter, and nothing of it
// sounds after that.
TEST(SoundOutput, AResampledSongIsHeardToItsLastFrame)
{
    for (float speed : {1.0f, 0.55f}) {
        SCOPED_TRACE(speed);
        const auto song = noise_song(44100, 44100, 2);  // 1 s
        double now = 0;
        SoundPlayer player(
            song, [&now] { return now; }, false);
        player.set_output(48000, 2, 0);
        player.set_speed(speed);
        const double end_s = 1.0 / speed;
        // Buffers as the output asks for them, and the game's reading of the clock every millisecond.
        std::vector<std::int16_t> out;
        std::vector<std::int16_t> buffer(2 * buffer_frames);
        double finished_at = -1;
        std::uint32_t position_before = 0;
        for (int ms = 0, mixed = 0; ms < (end_s + 0.1) * 1000; ++ms) {
            now = ms / 1000.0;
            for (; mixed * buffer_frames <= ms * 48; ++mixed) {
                player.mix(buffer.data(), buffer_frames);
                out.insert(out.end(), buffer.begin(), buffer.end());
            }
            if (finished_at < 0 && player.is_finished()) finished_at = now;
            if (finished_at < 0) position_before = player.position_ms();
        }
        EXPECT_NEAR(finished_at, end_s, 0.0011);
        EXPECT_GE(position_before, 998u);
        EXPECT_EQ(player.position_ms(), 1000u);
        // The last frame that sounds is the song's last, at 48 kHz.
        const auto last = static_cast<std::int64_t>(std::ceil(44100 / (speed * 44100.0 / 48000))) - 1;
        std::int64_t last_sounding = 0;
        for (std::int64_t f = 0; f < static_cast<std::int64_t>(out.size()) / 2; ++f)
            if (out[2 * f] != 0 || out[2 * f + 1] != 0) last_sounding = f;
        EXPECT_NEAR(static_cast<double>(last_sounding), static_cast<double>(last), 1.0);
    }
}

// Past the steps the filter takes (a speed of 20 on a 44.1 kHz song, or a 1000 Hz song slowed to
// 0.05 on a 48 kHz output), the tape is interpolated, and it keeps its place into and out of that:
// on a ramp whose values are its frames, every output frame is the position the speeds add up to.
TEST(SoundOutput, PastTheFiltersStepsTheTapeKeepsItsPlace)
{
    struct Case {
        int song_rate;
        float far_speed;
    };
    for (const Case& c : {Case{44100, 20.0f}, Case{1000, 0.05f}}) {
        SCOPED_TRACE(c.song_rate);
        std::vector<std::int16_t> ramp(30000);
        for (int f = 0; f < 30000; ++f) ramp[f] = static_cast<std::int16_t>(f);
        const auto song = song_from(ramp, c.song_rate, 1);
        const float speeds[] = {1.0f, c.far_speed, 1.0f, 0.8f};
        int buffer = 0;
        const auto out = play(song, 48000, 1, 4, [&](SoundPlayer& p) { p.set_speed(speeds[buffer++]); });
        double position = 0;
        for (int b = 0; b < 4; ++b) {
            const double step = speeds[b] * c.song_rate / 48000.0;
            for (int k = 0; k < buffer_frames; ++k, position += step)
                ASSERT_LE(std::abs(out[b * buffer_frames + k] - position), 0.6) << "buffer " << b << " frame " << k;
        }
    }
}
