// Playback driven by hand: pause, seek, speed, the end of the song and what reaches the speakers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>

#include "platform/audio_device.h"
#include "platform/sound_headless.h"
#include "platform/sound_player.h"

namespace {

// A mono ramp song whose every frame is distinct, so the output shows which frames were played.
std::shared_ptr<const DecodedSong> ramp_song(std::int64_t frames, int rate = 1000, int channels = 1)
{
    auto song = std::make_shared<DecodedSong>();
    song->path = "ramp";
    song->sample_rate = rate;
    song->channel_count = channels;
    // The value wraps every 30000 frames so a mono ramp stays inside int16, and channel c is
    // lifted by c × 1000 so channels can be told apart in the output; for example, frame 7 of
    // channel 2 holds 1007 + 1000 = 2007.
    for (std::int64_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) song->samples.push_back(static_cast<std::int16_t>((f % 30000) + c * 1000));
    return song;
}

}  // namespace

// The default ramp rate is 1000 Hz, so 5000 frames report a length of 5000 ms. A new headless
// sound is paused, and moving its clock 1000 ms leaves the position at zero and the song
// unfinished.
TEST(SoundPlayer, StartsPausedAtZeroAndStandsStillWhilePaused)
{
    auto sound = make_headless_sound(ramp_song(5000));
    EXPECT_TRUE(sound->get_is_paused());
    EXPECT_EQ(sound->get_play_position(), 0u);
    advance_headless_sound(*sound, 1000);
    EXPECT_EQ(sound->get_play_position(), 0u);
    EXPECT_FALSE(sound->is_finished());
    EXPECT_EQ(sound->get_play_length(), 5000u);
}

TEST(SoundPlayer, AdvancesWithTimeAtSpeedOne)
{
    // At 1000 Hz one frame is one millisecond, so the position in ms equals the frames played:
    // 1000, then 250 more, reads 1250.
    auto sound = make_headless_sound(ramp_song(10000));
    sound->set_is_paused(false);
    EXPECT_FALSE(sound->get_is_paused());
    advance_headless_sound(*sound, 1000);
    EXPECT_EQ(sound->get_play_position(), 1000u);
    advance_headless_sound(*sound, 250);
    EXPECT_EQ(sound->get_play_position(), 1250u);
}

TEST(SoundPlayer, PauseHoldsThePositionAndResumePlaysOnFromIt)
{
    auto sound = make_headless_sound(ramp_song(10000));
    // Recording must be switched on before playing, or take_headless_output has nothing of these
    // 800 ms to return.
    sound->player().record_headless_output(true);
    sound->set_is_paused(false);
    advance_headless_sound(*sound, 400);
    sound->set_is_paused(true);
    EXPECT_TRUE(sound->get_is_paused());
    EXPECT_EQ(sound->get_play_position(), 400u);
    advance_headless_sound(*sound, 300);
    EXPECT_EQ(sound->get_play_position(), 400u);
    sound->set_is_paused(false);
    advance_headless_sound(*sound, 100);
    EXPECT_EQ(sound->get_play_position(), 500u);
    // What was heard: frames 0..399, 300 ms of silence, then frames 400..499.
    const std::vector<std::int16_t> out = sound->player().take_headless_output();
    // At 1000 Hz mono each millisecond is one value: 400 played, 300 silent and 100 played give
    // 800.
    ASSERT_EQ(out.size(), 800u);
    for (int i = 0; i < 400; ++i) EXPECT_EQ(out[i], i);
    for (int i = 400; i < 700; ++i) EXPECT_EQ(out[i], 0);
    // After the silent gap, output index i holds frame i − 300, so index 700 sounds frame 400,
    // where play resumed.
    for (int i = 700; i < 800; ++i) EXPECT_EQ(out[i], i - 300);
}

TEST(SoundPlayer, SeekReadsBackAsSetAndPlaysFromThere)
{
    auto sound = make_headless_sound(ramp_song(10000));
    sound->player().record_headless_output(true);
    sound->set_is_paused(false);
    advance_headless_sound(*sound, 100);
    // The targets cover a jump forward, a jump back, the very start and the last frame of the
    // 10000-frame song; below 30000 the ramp value of a frame equals its number.
    const std::uint32_t targets[] = {5000, 1234, 0, 9999};
    for (std::uint32_t target : targets) {
        EXPECT_TRUE(sound->set_play_position(target));
        EXPECT_EQ(sound->get_play_position(), target);
        // Dropping what was recorded before the seek leaves exactly the one value played in the
        // next millisecond, which must be the frame at the target.
        sound->player().take_headless_output();
        advance_headless_sound(*sound, 1);
        const auto out = sound->player().take_headless_output();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], static_cast<std::int16_t>(target));
    }
    // Seeking while paused moves the position, which stays put until resumed.
    sound->set_play_position(3000);
    // The seek to 3000 happens while playing and the one to 2000 while paused; the second wins,
    // and 500 ms paused leaves 2000 while 500 ms playing moves it to 2500.
    sound->set_is_paused(true);
    sound->set_play_position(2000);
    advance_headless_sound(*sound, 500);
    EXPECT_EQ(sound->get_play_position(), 2000u);
    sound->set_is_paused(false);
    advance_headless_sound(*sound, 500);
    EXPECT_EQ(sound->get_play_position(), 2500u);
}

TEST(SoundPlayer, SeekPastTheEndFinishesTheSong)
{
    // The targets are the exact end of the 3000 ms song, one past it, and a value near the top of
    // the uint32 range; each is refused with false but moves the position to the end and finishes
    // the song.
    for (std::uint32_t target : {3000u, 3001u, 4000000000u}) {
        auto sound = make_headless_sound(ramp_song(3000));
        sound->set_is_paused(false);
        advance_headless_sound(*sound, 100);
        EXPECT_FALSE(sound->set_play_position(target));
        EXPECT_TRUE(sound->is_finished()) << target;
        EXPECT_EQ(sound->get_play_position(), 3000u);
        advance_headless_sound(*sound, 100);
        EXPECT_TRUE(sound->is_finished());
        EXPECT_EQ(sound->get_play_position(), 3000u);
        // A seek back into the song is refused: the song has ended.
        EXPECT_FALSE(sound->set_play_position(1000));
        advance_headless_sound(*sound, 100);
        EXPECT_TRUE(sound->is_finished());
        EXPECT_EQ(sound->get_play_position(), 3000u);
    }
}

// Once the song has ended it stays ended: the final screen stands over a still world whatever
// keys are pressed, and nothing more is heard.
TEST(SoundPlayer, AFinishedSongIgnoresSeeksPauseAndSpeed)
{
    // A plain function pointer is enough because every action below is a lambda without captures,
    // which converts to it.
    struct Action {
        const char* name;
        void (*act)(Sound&);
    };
    const Action actions[] = {
        {"seek back", [](Sound& s) { s.set_play_position(s.get_play_position() - 1000); }},
        {"seek to the start", [](Sound& s) { s.set_play_position(0); }},
        {"seek past the end again", [](Sound& s) { s.set_play_position(9000); }},
        {"pause", [](Sound& s) { s.set_is_paused(true); }},
        {"pause and resume",
         [](Sound& s) {
             s.set_is_paused(true);
             s.set_is_paused(false);
         }},
        {"half speed", [](Sound& s) { s.set_playback_speed(0.5f); }},
        {"everything",
         [](Sound& s) {
             s.set_playback_speed(2.0f);
             s.set_is_paused(true);
             s.set_play_position(500);
             s.set_is_paused(false);
         }},
    };
    // Each action is tried on a song that ended in each of two ways: played past its end, with
    // 2100 ms on a 2000 ms song, or cut short by seeking to 2500 after 300 ms.
    for (bool by_seek : {false, true}) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(action.name) + (by_seek ? ", ended by a seek" : ", played to the end"));
            auto sound = make_headless_sound(ramp_song(2000));
            sound->set_is_paused(false);
            if (by_seek) {
                advance_headless_sound(*sound, 300);
                sound->set_play_position(2500);
            } else {
                advance_headless_sound(*sound, 2100);
            }
            ASSERT_TRUE(sound->is_finished());
            // Recording starts only after the end, so the output holds only what follows the
            // action.
            sound->player().record_headless_output(true);
            action.act(*sound);
            EXPECT_TRUE(sound->is_finished());
            EXPECT_EQ(sound->get_play_position(), 2000u);
            // A finished sound reports itself unpaused and at speed 1, even after an action asked
            // for a pause or for another speed.
            EXPECT_FALSE(sound->get_is_paused());
            EXPECT_EQ(sound->get_playback_speed(), 1.0f);
            advance_headless_sound(*sound, 500);
            EXPECT_TRUE(sound->is_finished());
            EXPECT_EQ(sound->get_play_position(), 2000u);
            const auto out = sound->player().take_headless_output();
            ASSERT_EQ(out.size(), 500u);
            // 500 ms at 1000 Hz mono is 500 values, and every one must be zero.
            EXPECT_EQ(std::count(out.begin(), out.end(), std::int16_t{0}), 500) << "the song sounded again";
        }
    }
}

TEST(SoundPlayer, FinishedOnceTheWholeSongHasPlayed)
{
    auto sound = make_headless_sound(ramp_song(2000));
    sound->set_is_paused(false);
    // After 1999 ms the last frame is still unplayed; the 2000th millisecond plays it and finishes
    // the song, and later time keeps the position at 2000.
    advance_headless_sound(*sound, 1999);
    EXPECT_FALSE(sound->is_finished());
    EXPECT_EQ(sound->get_play_position(), 1999u);
    advance_headless_sound(*sound, 1);
    EXPECT_TRUE(sound->is_finished());
    EXPECT_EQ(sound->get_play_position(), 2000u);
    advance_headless_sound(*sound, 5000);
    EXPECT_TRUE(sound->is_finished());
    EXPECT_EQ(sound->get_play_position(), 2000u);
    // Pausing a finished song keeps it finished and at its end.
    sound->set_is_paused(true);
    advance_headless_sound(*sound, 10);
    EXPECT_TRUE(sound->is_finished());
    EXPECT_EQ(sound->get_play_position(), 2000u);
}

TEST(SoundPlayer, SpeedPlaysLikeATape)
{
    struct Case {
        float speed;
        std::uint32_t after_1000_ms;
    };
    // The expected position after one second is speed × 1000 ms; at 0.25, for example, that is
    // 250.
    const Case cases[] = {{2.0f, 2000}, {0.5f, 500}, {1.5f, 1500}, {0.25f, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        auto sound = make_headless_sound(ramp_song(20000));
        sound->player().record_headless_output(true);
        EXPECT_TRUE(sound->set_playback_speed(c.speed));
        EXPECT_EQ(sound->get_playback_speed(), c.speed);
        sound->set_is_paused(false);
        advance_headless_sound(*sound, 1000);
        EXPECT_EQ(sound->get_play_position(), c.after_1000_ms);
        // The ramp played at the tape speed: output frame i holds song position i × speed, to
        // the nearest step.
        const auto out = sound->player().take_headless_output();
        ASSERT_EQ(out.size(), 1000u);
        // A fractional song position lands between ramp steps, hence the half-step tolerance: at
        // speed 1.5, output frame 3 sounds position 4.5, between values 4 and 5.
        for (int i = 0; i < 1000; ++i) ASSERT_LE(std::abs(out[i] - i * c.speed), 0.501) << i;
    }
}

TEST(SoundPlayer, SpeedChangesMidSongKeepThePosition)
{
    auto sound = make_headless_sound(ramp_song(20000));
    sound->set_is_paused(false);
    advance_headless_sound(*sound, 1000);
    sound->set_playback_speed(2.0f);
    advance_headless_sound(*sound, 1000);
    // 1000 ms at speed 1 plus 1000 ms at speed 2 reaches 3000; 1000 ms more at 0.5 adds 500,
    // giving 3500.
    EXPECT_EQ(sound->get_play_position(), 3000u);
    sound->set_playback_speed(0.5f);
    advance_headless_sound(*sound, 1000);
    EXPECT_EQ(sound->get_play_position(), 3500u);
}

TEST(SoundPlayer, SpeedsAtOrBelowZeroAreKeptAtASmallFloor)
{
    // NaN, zero, negative speeds and 0.01, which lies under the floor, are each refused with false
    // and replaced by min_speed. The 50 ms reached after one second shows the floor playing as a
    // speed of 0.05.
    const float bad[] = {0.0f, -0.1f, -5.0f, std::nanf(""), 0.01f};
    for (float speed : bad) {
        auto sound = make_headless_sound(ramp_song(20000));
        EXPECT_FALSE(sound->set_playback_speed(speed));
        EXPECT_EQ(sound->get_playback_speed(), SoundPlayer::min_speed);
        sound->set_is_paused(false);
        advance_headless_sound(*sound, 1000);
        EXPECT_EQ(sound->get_play_position(), 50u);
    }
    auto sound = make_headless_sound(ramp_song(20000));
    // A speed far too high is also refused and held at max_speed.
    EXPECT_FALSE(sound->set_playback_speed(1e9f));
    EXPECT_EQ(sound->get_playback_speed(), SoundPlayer::max_speed);
}

TEST(SoundPlayer, ReadAtSixtyHertzEveryStepIsAFrame)
{
    auto sound = make_headless_sound(ramp_song(44100 * 6, 44100));
    sound->set_is_paused(false);
    double sum = 0;
    std::uint32_t last = sound->get_play_position();
    for (int frame = 0; frame < 300; ++frame) {
        // A read every 1000 / 60 ≈ 16.67 ms must see a whole-millisecond step of 16 or 17.
        advance_headless_sound(*sound, 1000.0 / 60);
        const std::uint32_t now = sound->get_play_position();
        const std::uint32_t step = now - last;
        EXPECT_TRUE(step == 16 || step == 17) << "frame " << frame << " step " << step;
        sum += step;
        last = now;
    }
    // Over 300 reads, or 5000 ms, the steps must add up to 5000 within 1, so rounding does not
    // build up.
    EXPECT_NEAR(sum, 5000, 1);
}

TEST(SoundPlayer, OutputChannelsAreMappedFromTheSong)
{
    double now = 0;
    struct Case {
        int song_channels, out_channels;
        std::vector<std::int16_t> expected_first_frame;
        std::vector<int> rise_per_frame;  // how much each output channel grows per song frame
    };
    // Ramp channel c of frame f holds f + c × 1000.
    const Case cases[] = {
        {1, 2, {0, 0}, {1, 1}},
        {2, 1, {500}, {1}},
        {2, 2, {0, 1000}, {1, 1}},
        {2, 4, {0, 1000, 0, 0}, {1, 1, 0, 0}},
        {6, 2, {0 + 1000 + 2000, 1000 + 1500 + 2500}, {2, 2}},
    };
    // The cases expect mono to be copied to both sides and stereo to mono to average 0 and 1000
    // into 500. Stereo onto four channels leaves the extra two at zero. In six to two, each output
    // sums several song channels, so it rises by 2 per song frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.song_channels) + " to " + std::to_string(c.out_channels));
        auto song = ramp_song(100, 1000, c.song_channels);
        SoundPlayer player(
            song, [&now] { return now; }, false);
        player.set_output(1000, c.out_channels, 0);
        std::vector<std::int16_t> out(static_cast<std::size_t>(10 * c.out_channels));
        player.mix(out.data(), 10);
        const std::vector<std::int16_t> first(out.begin(), out.begin() + c.out_channels);
        // With song and output at the same 1000 Hz, the first output frame is compared with its
        // mapped song frame directly.
        EXPECT_EQ(first, c.expected_first_frame);
        // Resampled to an output of twice the rate, the same mapping: output frame 100 sounds song frame 50.
        SoundPlayer resampled(
            song, [&now] { return now; }, false);
        // At twice the song's rate each song frame spans two output frames, so output frame 100
        // sounds song frame 50. It is checked within 1 to allow for resampling.
        resampled.set_output(2000, c.out_channels, 0);
        std::vector<std::int16_t> more(static_cast<std::size_t>(120 * c.out_channels));
        resampled.mix(more.data(), 120);
        for (int oc = 0; oc < c.out_channels; ++oc)
            EXPECT_NEAR(more[100 * c.out_channels + oc], c.expected_first_frame[oc] + 50 * c.rise_per_frame[oc], 1)
                << "output channel " << oc;
    }
}

TEST(SoundPlayer, PlaysAtTheSongsPaceOnAnOutputOfAnotherRate)
{
    double now = 0;
    auto song = ramp_song(4000, 1000);
    SoundPlayer player(
        song, [&now] { return now; }, false);
    player.set_output(2000, 1, 0);
    std::vector<std::int16_t> out(2000);
    player.mix(out.data(), 2000);
    // The position follows the clock at the song's pace: one second reads 1000 ms, although 2000
    // output frames were mixed.
    now = 1.0;
    EXPECT_EQ(player.position_ms(), 1000u);
    // Output frame i sounds song position i / 2, to the nearest step: 0.5 between frames 0 and 1.
    for (int i = 0; i < 2000; ++i) ASSERT_LE(std::abs(out[i] - i / 2.0), 0.501) << i;
}

// The output runs at one standard rate with buffers of about 20 ms, whatever the song's own rate:
// a slow song must not make every resume wait for long buffers. The mixer resamples.
TEST(SoundPlayer, TheOutputRunsAtAStandardRateWithShortBuffersWhateverTheSongsRate)
{
    // The dummy driver is used unless a driver is already set, so the device opens without sound
    // hardware.
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    int first_rate = 0;
    // The device rate seen with the first song becomes the reference that every later rate must
    // match.
    for (int song_rate : {1000, 8000, 22050, 44100, 96000}) {
        SCOPED_TRACE(song_rate);
        double now = 0;
        auto player = std::make_shared<SoundPlayer>(
            ramp_song(song_rate, song_rate), [&now] { return now; }, true);
        AudioDevice device(player);
        if (first_rate == 0) first_rate = device.rate();
        EXPECT_EQ(device.rate(), first_rate) << "the output follows the song's rate";
        EXPECT_GE(device.rate(), 22050);
        // The buffer length in ms is 1000 × frames / rate; for example, 960 frames at 48000 Hz is
        // 20 ms, inside the 10 to 25 ms band.
        const double buffer_ms = 1000.0 * device.buffer_frames() / device.rate();
        EXPECT_GE(buffer_ms, 10.0);
        EXPECT_LE(buffer_ms, 25.0);
    }
}

TEST(SoundPlayer, HeadlessSoundsOfAGivenLength)
{
    // The length is given in milliseconds and is reported back as given; moving the clock by that
    // length finishes the sound.
    auto sound = make_headless_sound_of_length(2500, 44100, false);
    EXPECT_EQ(sound->get_play_length(), 2500u);
    advance_headless_sound(*sound, 2500);
    EXPECT_TRUE(sound->is_finished());
}
