// The game clock between audio callbacks: a 60 Hz reader sees it move by a frame's worth every
// frame, whatever the callbacks' rhythm, through seeks, resumes and speed changes, never
// backward but for a seek back, and in step with what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/sound_clock.h"
#include "platform/sound_player.h"

namespace {

// Callback rhythms seen on real outputs. SDL's dummy output sleeps a buffer's time after each
// callback and wakes late, more so on a busy machine and the longer the mixing takes: it runs
// from 1 % to 8 % behind real time.
enum class Rhythm { steady, slow_dummy, slower_dummy, jittery, pairs };

// What the developer keys do to the song in the scripted runs below.
struct Event {
    double at_s;  // applied right after the first reading at or after this time, as the keys are
    enum Kind { seek_by, pause, resume, speed, stall, game_stall, audio_stall } kind;
    double value = 0;  // ms for seek_by, the new speed for speed, seconds for the stalls
};
// stall: the whole process stops (SIGSTOP, a suspended laptop); game_stall: only the game's
// thread (a long frame); audio_stall: only the audio (an output that stops asking for a while).

struct Reading {
    double at_s;
    double clock_ms;
    std::optional<double> heard_ms;  // the song time sounding then, once the last seek's audio sounds
};

struct ScriptedRun {
    std::vector<double> steps_ms;              // frame-to-frame steps while playing, seeks' jumps left out
    std::vector<double> expected_ms;           // the frame interval × the speed of each of those steps
    std::vector<double> after_jump_error_ms;   // first reading after each seek − (target + a frame's worth)
                                               // (the target alone while paused)
    int paused_steps_moving = 0;               // readings that moved while paused
    bool went_back = false;                    // a step back other than a backward seek
    double worst_lag_ms = 0;                   // largest |clock − heard| once the audio of the last seek sounds
    std::vector<double> after_stall_steps_ms;  // the step of the first reading after each stall of the game
    std::vector<Reading> readings;             // every reading
};

// Plays a song in virtual time: callbacks of 1024 frames in the given rhythm, each heard one
// buffer after it is asked for and back to back, and a reader at 60 Hz; the developer keys act
// on the song as scripted. The song is a 1 kHz ramp whose every value is its own time in ms
// (less 32768), so the output shows which moment of the song is heard at any instant.
ScriptedRun play(Rhythm rhythm, float speed, double seconds, const std::vector<Event>& events = {},
                 int out_rate = 48000)
{
    const int song_rate = 1000, buffer = 1024;
    const double period = static_cast<double>(buffer) / out_rate;
    const double latency = period;
    double now = 0;
    auto song = std::make_shared<DecodedSong>();
    song->sample_rate = song_rate;
    song->channel_count = 1;
    for (int ms = 0; ms < 65536; ++ms) song->samples.push_back(static_cast<std::int16_t>(ms - 32768));
    SoundPlayer player(
        song, [&now] { return now; }, true);
    player.set_output(out_rate, 2, latency);
    player.seek_ms(12000);
    player.set_speed(speed);
    player.set_paused(false);
    int epoch = 0;  // seeks, pauses and resumes so far

    struct Played {
        double at;
        int epoch;
        std::vector<std::int16_t> out;
    };
    std::vector<Played> played;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-0.004, 0.004);
    double next_callback = 0.001;
    int callback_index = 0;
    const double frame = 1.0 / 60;
    double next_read = frame;
    std::size_t next_event = 0;
    bool paused = false;
    float current_speed = speed;
    double last = player.position_ms();
    enum { play, jump, jump_paused, still, after_stall } step_kind = play;
    double audio_shift = 0;  // how far the audio's stalls have put its callbacks back
    double jump_target = 0;

    ScriptedRun run;
    while (next_read < seconds) {
        if (next_callback <= next_read) {
            now = next_callback;
            Played p{played.empty() ? now + latency : std::max(now + latency, played.back().at + period), epoch,
                     std::vector<std::int16_t>(buffer * 2)};
            player.mix(p.out.data(), buffer);
            played.push_back(std::move(p));
            ++callback_index;
            switch (rhythm) {
            case Rhythm::steady: next_callback += period; break;
            case Rhythm::slow_dummy: next_callback += period + 0.0002; break;
            case Rhythm::slower_dummy: next_callback += period * 1.075; break;
            case Rhythm::jittery: next_callback = 0.001 + audio_shift + callback_index * period + jitter(rng); break;
            case Rhythm::pairs: next_callback += callback_index % 2 ? 0.0005 : 2 * period - 0.0005; break;
            }
            continue;
        }
        now = next_read;
        next_read += frame;
        const double clock = player.position_ms();
        const double step = clock - last;
        if (step_kind == jump) {
            run.after_jump_error_ms.push_back(clock - (jump_target + frame * 1000 * current_speed));
        } else if (step_kind == jump_paused) {
            run.after_jump_error_ms.push_back(clock - jump_target);
        } else if (step_kind == still) {
            if (step != 0) ++run.paused_steps_moving;
        } else if (step_kind == after_stall) {
            run.after_stall_steps_ms.push_back(step);
        } else {
            run.steps_ms.push_back(step);
            run.expected_ms.push_back(frame * 1000 * current_speed);
            if (step < 0) run.went_back = true;
        }
        last = clock;
        // What is heard now, once it is the audio of the last seek, pause or resume.
        auto it =
            std::upper_bound(played.begin(), played.end(), now, [](double t, const Played& p) { return t < p.at; });
        std::optional<double> heard;
        if (it != played.begin() && !paused) {
            --it;
            const auto index = static_cast<std::size_t>((now - it->at) * out_rate);
            if (it->epoch == epoch && index < static_cast<std::size_t>(buffer)) {
                heard = it->out[index * 2] + 32768.0;
                run.worst_lag_ms = std::max(run.worst_lag_ms, std::abs(clock - *heard));
            }
        }
        run.readings.push_back({now, clock, heard});

        step_kind = paused ? still : play;
        for (; next_event < events.size() && events[next_event].at_s <= now; ++next_event) {
            const Event& e = events[next_event];
            switch (e.kind) {
            case Event::seek_by:
                jump_target = std::max(0.0, clock + e.value);
                player.seek_ms(static_cast<std::uint32_t>(jump_target));
                step_kind = paused ? jump_paused : jump;
                ++epoch;
                break;
            case Event::pause:
                player.set_paused(true);
                paused = true;
                step_kind = still;
                ++epoch;
                break;
            case Event::resume:
                player.set_paused(false);
                paused = false;
                step_kind = play;
                ++epoch;
                break;
            case Event::speed:
                player.set_speed(static_cast<float>(e.value));
                current_speed = static_cast<float>(e.value);
                break;
            case Event::stall:
                next_read += e.value;
                next_callback += e.value;
                audio_shift += e.value;
                step_kind = after_stall;
                break;
            case Event::game_stall:
                next_read += e.value;
                step_kind = after_stall;
                break;
            case Event::audio_stall:
                next_callback += e.value;
                audio_shift += e.value;
                break;
            }
        }
    }
    return run;
}

// Steps outside a tenth of the frame's worth; whole milliseconds may lose or gain 1 to truncation.
int steps_off_by_more_than_a_tenth(const std::vector<double>& steps, const std::vector<double>& expected)
{
    int bad = 0;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i] < expected[i] * 0.9 - 1 || steps[i] > expected[i] * 1.1 + 1) ++bad;
    return bad;
}

const std::pair<Rhythm, const char*> all_rhythms[] = {{Rhythm::steady, "steady"},
                                                      {Rhythm::slow_dummy, "slow dummy"},
                                                      {Rhythm::slower_dummy, "slower dummy"},
                                                      {Rhythm::jittery, "jittery"},
                                                      {Rhythm::pairs, "pairs"}};

}  // namespace

TEST(SoundClock, EveryStepIsWithinATenthOfTheFrameWhateverTheCallbackRhythm)
{
    for (auto [rhythm, name] : all_rhythms) {
        for (float speed : {1.0f, 0.5f, 2.0f}) {
            SCOPED_TRACE(std::string(name) + " at speed " + std::to_string(speed));
            const ScriptedRun run = play(rhythm, speed, 20.0, {}, 44100);
            ASSERT_GT(run.steps_ms.size(), 1000u);
            EXPECT_EQ(steps_off_by_more_than_a_tenth(run.steps_ms, run.expected_ms), 0);
            const double smallest = *std::min_element(run.steps_ms.begin(), run.steps_ms.end());
            EXPECT_GT(smallest, 0);
            EXPECT_FALSE(run.went_back);
            EXPECT_LT(run.worst_lag_ms, 12.0);
        }
    }
}

// The frame after a seek shows the new position, and neither a seek nor a resume makes the
// clock stand still while the output takes up the new sound: it runs on at once, and what is
// heard, once the new sound arrives, is where the clock says.
TEST(SoundClock, AfterASeekOrAResumeTheClockRunsOnAtOnceInStepWithWhatIsHeard)
{
    const std::vector<Event> events = {
        {2.0, Event::seek_by, +10000},
        {3.0, Event::seek_by, -10000},
        {4.0, Event::seek_by, +10000},
        {4.02, Event::seek_by, -10000},  // two seeks a frame apart, the first not yet heard
        {5.0, Event::pause},
        {5.5, Event::resume},
        {6.5, Event::pause},
        {6.7, Event::seek_by, +10000},
        {7.0, Event::resume},
        {8.0, Event::pause},
        {8.02, Event::resume},  // resumed before the pause was heard
    };
    for (auto [rhythm, name] : all_rhythms) {
        for (float speed : {1.0f, 0.5f, 2.0f}) {
            SCOPED_TRACE(std::string(name) + " at speed " + std::to_string(speed));
            const ScriptedRun run = play(rhythm, speed, 9.5, events);
            ASSERT_GT(run.steps_ms.size(), 400u);
            EXPECT_EQ(steps_off_by_more_than_a_tenth(run.steps_ms, run.expected_ms), 0);
            ASSERT_EQ(run.after_jump_error_ms.size(), 5u);
            for (double error : run.after_jump_error_ms) EXPECT_LE(std::abs(error), 1000.0 / 60 * speed * 0.1 + 1);
            EXPECT_EQ(run.paused_steps_moving, 0);
            EXPECT_FALSE(run.went_back);
            // A late callback leaves a gap in the output that no clock can foresee; whole ms too. An
            // output that runs slow has its new sound placed at the song's own pace, so it is heard
            // a little late, until the clock has learnt that pace.
            EXPECT_LT(run.worst_lag_ms, rhythm == Rhythm::slower_dummy ? 1 + 5 * speed : 1 + 3 * speed);
        }
    }
}

// Slowing to half speed and back keeps every step within a tenth of the frame at the new speed.
TEST(SoundClock, SpeedChangesKeepEveryStepWithinATenth)
{
    const std::vector<Event> events = {
        {2.0, Event::speed, 0.5}, {4.0, Event::speed, 1.0}, {6.0, Event::speed, 0.5}, {6.5, Event::speed, 1.0}};
    for (auto [rhythm, name] : all_rhythms) {
        SCOPED_TRACE(name);
        const ScriptedRun run = play(rhythm, 1.0f, 8.0, events);
        EXPECT_EQ(steps_off_by_more_than_a_tenth(run.steps_ms, run.expected_ms), 0);
        EXPECT_FALSE(run.went_back);
    }
}

TEST(SoundClock, RunsOnFromASeekAtOnceAndStandsWhilePaused)
{
    SoundClock clock;
    clock.place(5000, 1.0);
    EXPECT_NEAR(clock.read(1.01, std::nullopt, 1000), 5010, 1e-6);  // the audio has not taken it up
    EXPECT_NEAR(clock.read(1.02, std::nullopt, 1000), 5020, 1e-6);
    EXPECT_NEAR(clock.read(1.03, 5030.0, 1000), 5030, 1e-6);  // heard where it was predicted
    EXPECT_NEAR(clock.read(1.04, 5040.0, 1000), 5040, 1e-6);
    clock.place(5040, 1.04);
    EXPECT_EQ(clock.read(1.5, std::nullopt, 0), 5040);  // paused
    clock.place(5040, 2.0);
    EXPECT_NEAR(clock.read(2.0 + 1.0 / 60, std::nullopt, 500), 5040 + 500.0 / 60, 1e-6);  // resumed at half speed
}

TEST(SoundClock, NeverStepsBackWhenTheSoundFallsBehind)
{
    SoundClock clock;
    clock.place(0, 0);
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

TEST(SoundClock, JumpsAheadWhenFarBehindTheSound)
{
    SoundClock clock;
    clock.place(0, 0);
    clock.read(0.001, 1.0, 1000);
    clock.read(0.018, 18.0, 1000);
    EXPECT_NEAR(clock.read(0.035, 500.0, 1000), 500.0, 1e-9);
}

// A stall of the whole process (SIGSTOP, a laptop's suspend, a debugger) stops the sound too: the
// clock goes on from what was heard, by no more than the audio handed over before the stop, and
// keeps moving. A stall of the game alone finds the song played on: the clock goes to what is
// heard. Either way every later step is within a tenth of the frame, in step with the sound.
TEST(SoundClock, AfterAStallTheClockGoesOnFromWhatIsHeard)
{
    const double frame_ms = 1000.0 / 60, buffer_ms = 1000.0 * 1024 / 48000;
    for (auto [kind, stalled] : {std::pair{Event::stall, "the whole process"}, {Event::game_stall, "the game alone"}}) {
        for (auto [rhythm, name] : all_rhythms) {
            for (float speed : {1.0f, 0.5f}) {
                SCOPED_TRACE(std::string(stalled) + " stalls, " + name + " at speed " + std::to_string(speed));
                const ScriptedRun run = play(rhythm, speed, 12.0, {{3.0, kind, 6.0}});
                ASSERT_EQ(run.after_stall_steps_ms.size(), 1u);
                const double step = run.after_stall_steps_ms[0];
                if (kind == Event::stall) {
                    EXPECT_LE(step, (2 * buffer_ms + frame_ms) * speed + 1);
                } else {
                    // The song played on (an output that runs slow played a little less of it).
                    EXPECT_GT(step, 0.9 * 6000 * speed);
                    const auto after = std::find_if(run.readings.begin(), run.readings.end(),
                                                    [](const Reading& r) { return r.at_s >= 9.0; });
                    ASSERT_TRUE(after->heard_ms);
                    EXPECT_LT(std::abs(after->clock_ms - *after->heard_ms), 12);
                }
                EXPECT_EQ(steps_off_by_more_than_a_tenth(run.steps_ms, run.expected_ms), 0);
                EXPECT_FALSE(run.went_back);
                const Reading& last = run.readings.back();
                ASSERT_TRUE(last.heard_ms);
                EXPECT_LT(std::abs(last.clock_ms - *last.heard_ms), 1 + 3 * speed);
            }
        }
    }
}

// An output that stops asking for audio for a while stops the sound: the clock stands once it is
// a little ahead of what was last heard, and goes on in step with the sound when it comes back.
TEST(SoundClock, WhileTheAudioStallsTheClockWaitsForIt)
{
    for (auto [rhythm, name] : all_rhythms) {
        for (float speed : {1.0f, 0.5f}) {
            SCOPED_TRACE(std::string(name) + " at speed " + std::to_string(speed));
            const ScriptedRun run = play(rhythm, speed, 7.0, {{3.0, Event::audio_stall, 1.0}});
            auto clock_at = [&run](double t) {
                return std::find_if(run.readings.begin(), run.readings.end(),
                                    [t](const Reading& r) { return r.at_s >= t; })
                    ->clock_ms;
            };
            // Past what was heard by at most the clock's patience (100 ms) and a frame.
            const double frame_ms = 1000.0 / 60, buffer_ms = 1000.0 * 1024 / 48000;
            EXPECT_LE(clock_at(4.0) - clock_at(3.0), 100 + (2 * buffer_ms + frame_ms) * speed + 1);
            for (std::size_t i = 1; i < run.readings.size(); ++i) {
                if (run.readings[i - 1].at_s < 4.3) continue;
                const double step = run.readings[i].clock_ms - run.readings[i - 1].clock_ms;
                const double expected = (run.readings[i].at_s - run.readings[i - 1].at_s) * 1000 * speed;
                EXPECT_TRUE(step >= expected * 0.9 - 1 && step <= expected * 1.1 + 1)
                    << "at " << run.readings[i].at_s << " s the clock stepped " << step << " ms";
            }
            // And it closes in on the sound, gently: no step stood still to do it.
            const auto back = std::find_if(run.readings.begin(), run.readings.end(),
                                           [](const Reading& r) { return r.at_s >= 4.3 && r.heard_ms; });
            const Reading& last = run.readings.back();
            ASSERT_TRUE(back != run.readings.end() && last.heard_ms);
            EXPECT_LT(std::abs(last.clock_ms - *last.heard_ms), std::abs(back->clock_ms - *back->heard_ms));
            EXPECT_LT(std::abs(last.clock_ms - *last.heard_ms), 100);
        }
    }
}
