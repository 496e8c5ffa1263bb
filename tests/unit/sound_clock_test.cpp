// The game clock between audio callbacks: a 60 Hz reader sees it move by a frame's worth every
// frame, whatever the callbacks' rhythm, never backward, close to what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/sound_clock.h"
#include "platform/sound_player.h"

namespace {

std::shared_ptr<const DecodedSong> silent_song(double seconds, int rate = 44100) {
    auto song = std::make_shared<DecodedSong>();
    song->sample_rate = rate;
    song->channel_count = 2;
    song->samples.assign(static_cast<std::size_t>(seconds * rate) * 2, 0);
    return song;
}

// Callback rhythms seen on real outputs.
enum class Rhythm { steady, slow_dummy, jittery, pairs };

struct ClockRun {
    std::vector<double> steps_ms;  // per read, after settling
    double worst_lag_ms = 0;       // largest |clock − heard|
    bool went_back = false;
};

// Plays a song in virtual time: callbacks of `buffer` frames in the given rhythm, a reader at
// 60 Hz. Heard truth: a callback's first frame sounds one buffer after it is asked for.
ClockRun simulate(Rhythm rhythm, float speed, double seconds, std::uint32_t seed = 7) {
    const int rate = 44100, buffer = 1024;
    const double period = static_cast<double>(buffer) / rate;
    const double latency = period;
    double now = 0;
    auto song = silent_song(seconds * speed + 5, rate);
    SoundPlayer player(song, [&now] { return now; }, true);
    player.set_output(rate, 2, latency);
    player.set_speed(speed);
    player.set_paused(false);

    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);
    std::vector<std::int16_t> out(buffer * 2);
    double next_callback = 0.001;
    int callback_index = 0;
    const double frame = 1.0 / 60;
    double next_read = frame;
    // What was heard: each callback's first song frame, time it sounds.
    struct Heard { double at, song_ms; };
    std::vector<Heard> heard;
    double rendered_ms = 0;

    ClockRun run;
    double last = -1;
    while (next_read < seconds) {
        if (next_callback <= next_read) {
            now = next_callback;
            player.mix(out.data(), buffer);
            // The output plays its buffers back to back.
            const double at = heard.empty() ? now + latency
                                            : std::max(now + latency, heard.back().at + period);
            heard.push_back({at, rendered_ms});
            rendered_ms += buffer * 1000.0 / rate * speed;
            ++callback_index;
            switch (rhythm) {
            case Rhythm::steady: next_callback += period; break;
            case Rhythm::slow_dummy: next_callback += period + 0.0002; break;  // a sleep that oversleeps
            case Rhythm::jittery: next_callback = 0.001 + callback_index * period + jitter(rng); break;
            case Rhythm::pairs: next_callback += callback_index % 2 ? 0.0005 : 2 * period - 0.0005; break;
            }
        } else {
            now = next_read;
            const double clock = player.position_ms();
            if (now > 0.5) {
                run.steps_ms.push_back(clock - last);
                if (clock < last) run.went_back = true;
                // Heard truth now: interpolate the heard list.
                auto it = std::upper_bound(heard.begin(), heard.end(), now,
                                           [](double t, const Heard& h) { return t < h.at; });
                if (it != heard.begin()) {
                    --it;
                    const double truth = it->song_ms + (now - it->at) * 1000.0 * speed;
                    run.worst_lag_ms = std::max(run.worst_lag_ms, std::abs(clock - truth));
                }
            }
            last = clock;
            next_read += frame;
        }
    }
    return run;
}

}  // namespace

TEST(SoundClock, EveryStepIsWithinATenthOfTheFrameWhateverTheCallbackRhythm) {
    const std::pair<Rhythm, const char*> rhythms[] = {
        {Rhythm::steady, "steady"}, {Rhythm::slow_dummy, "slow dummy"},
        {Rhythm::jittery, "jittery"}, {Rhythm::pairs, "pairs"}};
    for (auto [rhythm, name] : rhythms) {
        for (float speed : {1.0f, 0.5f, 2.0f}) {
            SCOPED_TRACE(std::string(name) + " at speed " + std::to_string(speed));
            const ClockRun run = simulate(rhythm, speed, 20.0);
            ASSERT_GT(run.steps_ms.size(), 1000u);
            const double frame_ms = 1000.0 / 60 * speed;
            int bad = 0;
            for (double step : run.steps_ms)
                // Whole milliseconds: a step may lose up to 1 ms to truncation.
                if (step < frame_ms * 0.9 - 1 || step > frame_ms * 1.1 + 1) ++bad;
            EXPECT_EQ(bad, 0);
            const double smallest = *std::min_element(run.steps_ms.begin(), run.steps_ms.end());
            EXPECT_GT(smallest, 0);
            EXPECT_FALSE(run.went_back);
            EXPECT_LT(run.worst_lag_ms, 12.0);
        }
    }
}

TEST(SoundClock, StandsAtASeekUntilItIsHeardThenMovesOn) {
    SoundClock clock;
    clock.hold_at(5000, 1.0);
    EXPECT_EQ(clock.read(1.01, std::nullopt, 1000), 5000);      // the audio has not taken it up
    EXPECT_EQ(clock.read(1.02, 4990.0, 1000), 5000);            // still the old sound in the buffer
    EXPECT_EQ(clock.read(1.03, 5004.0, 1000), 5004);            // heard: takes it up exactly
    EXPECT_NEAR(clock.read(1.04, 5014.0, 1000), 5014, 0.01);
}

TEST(SoundClock, NeverStepsBackWhenTheSoundFallsBehind) {
    SoundClock clock;
    clock.hold_at(0, 0);
    clock.read(0.01, 1.0, 1000);
    double last = clock.value();
    // A stall: what is heard stops moving for a while, then resumes.
    for (int i = 1; i <= 60; ++i) {
        const double t = 0.01 + i / 60.0;
        const double heard = i < 20 || i > 30 ? t * 1000 - (i > 30 ? 180 : 0) : 330;
        const double v = clock.read(t, heard, 1000);
        EXPECT_GE(v, last) << i;
        last = v;
    }
}

TEST(SoundClock, JumpsAheadWhenFarBehindTheSound) {
    SoundClock clock;
    clock.hold_at(0, 0);
    clock.read(0.001, 1.0, 1000);
    clock.read(0.018, 18.0, 1000);
    EXPECT_NEAR(clock.read(0.035, 500.0, 1000), 500.0, 1e-9);
}
