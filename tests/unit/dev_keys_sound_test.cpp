// The developer keys and slow motion acting on a playing song: speed, pause, seeking, the
// slow-motion effect driven by the pimber's nose and boost, and the keys once the song is over.
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "level/world.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "platform/key_codes.h"
#include "platform/sound_headless.h"
#include "player/high_score.h"
#include "player/player.h"
#include "player/score.h"
#include "shell/common/dev_settings.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"
#include "shell/common/song_over.h"
#include "shell/dev_keys.h"
#include "shell/frames.h"
#include "shell/slow_motion.h"
#include "shell/toggle_keys.h"
#include "support/program_state.h"

namespace {

class DevKeysOnASong : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gc = new GraphicContext(GraphicContext::offscreen());
        player = new Player(*gc);
    }

    void SetUp() override
    {
        reset_program_state();
        sound = make_headless_sound_of_length(200400, 8000, false);
        player->angle = 0;
        player->boosting = false;
    }
    void TearDown() override { reset_program_state(); }

    // One game frame of 1/60 s real time with these keys held: the clock, the keys, slow motion.
    void frame(std::initializer_list<int> held = {})
    {
        advance_headless_sound(*sound, 1000.0 / 60);
        advance_frame_time(frame_time, sound->get_play_position());
        keyboard.release_all_keys();
        for (int code : held) keyboard.set_key(code, true);
        keys.update(keyboard);
        handle_dev_keys(keys, sound.get());
        update_slow_motion(frame_time, *player, sound.get());
        handle_toggle_keys(keys);
    }

    // One frame of the keys alone, with the clock standing.
    void keys_only(std::initializer_list<int> held)
    {
        keyboard.release_all_keys();
        for (int code : held) keyboard.set_key(code, true);
        keys.update(keyboard);
        handle_dev_keys(keys, sound.get());
    }

    static GraphicContext* gc;
    static Player* player;
    std::unique_ptr<Sound> sound;
    InputDevice keyboard;
    KeyMap keys;
    FrameTime frame_time;
};

GraphicContext* DevKeysOnASong::gc = nullptr;
Player* DevKeysOnASong::player = nullptr;

TEST_F(DevKeysOnASong, SpeedKeysStepByATenthOncePerPress)
{
    for (int i = 0; i < 10; ++i) keys_only({key_code::digit_2});
    EXPECT_EQ(sound->get_playback_speed(), 1.0f + 0.1f);
    keys_only({});
    keys_only({key_code::digit_1});
    keys_only({});
    keys_only({key_code::digit_1});
    EXPECT_EQ(sound->get_playback_speed(), (1.0f + 0.1f - 0.1f) - 0.1f);
}

TEST_F(DevKeysOnASong, SpeedKeysNeverStopTheSong)
{
    for (int press = 0; press < 20; ++press) {
        keys_only({key_code::digit_1});
        keys_only({});
    }
    EXPECT_EQ(sound->get_playback_speed(), min_playback_speed);
}

TEST_F(DevKeysOnASong, WithSlowMotionOffSpeedKeysHaveNoLastingEffect)
{
    frame({key_code::digit_1});
    EXPECT_EQ(sound->get_playback_speed(), 1.0f);
    frame({});
    frame({key_code::digit_2});
    EXPECT_EQ(sound->get_playback_speed(), 1.0f);
}

TEST_F(DevKeysOnASong, PauseTwiceResumesFromTheSamePosition)
{
    frame();
    frame({key_code::p});
    const std::uint32_t paused_at = sound->get_play_position();
    EXPECT_TRUE(sound->get_is_paused());
    for (int i = 0; i < 30; ++i) frame({key_code::p});  // held: no second press
    EXPECT_TRUE(sound->get_is_paused());
    EXPECT_EQ(sound->get_play_position(), paused_at);
    EXPECT_EQ(frame_time.dt, 0.0f);
    frame();
    frame({key_code::p});
    EXPECT_FALSE(sound->get_is_paused());
    EXPECT_EQ(sound->get_play_position(), paused_at);
    frame();
    EXPECT_GT(sound->get_play_position(), paused_at);
}

TEST_F(DevKeysOnASong, SeekKeysJumpTenSeconds)
{
    sound->set_play_position(30000);
    keys_only({key_code::digit_0});
    EXPECT_EQ(sound->get_play_position(), 40000u);
    keys_only({key_code::digit_0});  // held
    EXPECT_EQ(sound->get_play_position(), 40000u);
    keys_only({});
    keys_only({key_code::digit_9});
    EXPECT_EQ(sound->get_play_position(), 30000u);
}

TEST_F(DevKeysOnASong, SeekBackNearTheStartGoesToZero)
{
    for (std::uint32_t start : {0u, 1u, 4000u, 9999u}) {
        sound->set_play_position(start);
        keys_only({});
        keys_only({key_code::digit_9});
        EXPECT_EQ(sound->get_play_position(), 0u) << start;
        EXPECT_FALSE(sound->is_finished()) << start;
    }
}

TEST_F(DevKeysOnASong, KeysOfOneFrameActInTheTablesOrder)
{
    // "0" before "9": forward then back lands where it started; the other order would clamp at 0.
    sound->set_play_position(5000);
    keys_only({key_code::digit_9, key_code::digit_0});
    EXPECT_EQ(sound->get_play_position(), 5000u);
    // "1" before "2" at the floor: the floor acts first, so the speed ends a step above it.
    sound->set_playback_speed(min_playback_speed);
    keys_only({});
    keys_only({key_code::digit_2, key_code::digit_1});
    EXPECT_EQ(sound->get_playback_speed(), min_playback_speed + 0.1f);
    // Everything at once.
    keys_only({});
    keys_only({key_code::digit_7, key_code::digit_8, key_code::digit_8, key_code::p, key_code::digit_0});
    EXPECT_EQ(visible_seconds, 4.0f);
    EXPECT_TRUE(sound->get_is_paused());
    EXPECT_EQ(sound->get_play_position(), 15000u);
}

TEST_F(DevKeysOnASong, RaisedNoseSlowsTheSongToHalfSpeed)
{
    frame({key_code::f9});
    ASSERT_TRUE(slow_motion_enabled);
    player->angle = -0.785f;
    float previous = sound->get_playback_speed();
    int frames = 0;
    while (sound->get_playback_speed() > 0.5f && frames < 600) {
        frame();
        EXPECT_LE(sound->get_playback_speed(), previous);
        previous = sound->get_playback_speed();
        ++frames;
    }
    ASSERT_LT(frames, 600);
    for (int i = 0; i < 300; ++i) {
        frame();
        EXPECT_NEAR(sound->get_playback_speed(), 0.5f, 0.8f * frame_time.dt + 1e-4f) << i;
    }
    // The song clock runs at about half speed now: 1/60 s of real time is about 1/120 s of song.
    EXPECT_NEAR(frame_time.dt, 0.5f / 60, 0.003f);
}

TEST_F(DevKeysOnASong, SlightlyRaisedNoseClimbsBackAtPointFourPerSecondOfSong)
{
    frame({key_code::f9});
    sound->set_playback_speed(0.6f);
    player->angle = -0.2f;
    frame();
    for (int i = 0; i < 10; ++i) {
        const float before = sound->get_playback_speed();
        frame();
        EXPECT_NEAR(sound->get_playback_speed(), before + 0.4f * frame_time.dt, 1e-6f);
    }
    for (int i = 0; i < 600 && sound->get_playback_speed() != 1.0f; ++i) frame();
    EXPECT_EQ(sound->get_playback_speed(), 1.0f);
}

TEST_F(DevKeysOnASong, BoostRestoresNormalSpeedAtOnce)
{
    frame({key_code::f9});
    player->angle = -0.785f;
    for (int i = 0; i < 40; ++i) frame();
    ASSERT_LT(sound->get_playback_speed(), 0.8f);
    player->boosting = true;
    frame();
    EXPECT_EQ(sound->get_playback_speed(), 1.0f);
    EXPECT_EQ(speed_cap, 1.0f);
}

TEST_F(DevKeysOnASong, SlowMotionOffAgainRestoresNormalSpeed)
{
    frame({key_code::f9});
    player->angle = -0.785f;
    for (int i = 0; i < 40; ++i) frame();
    ASSERT_LT(sound->get_playback_speed(), 0.8f);
    frame({});
    frame({key_code::f9});
    EXPECT_FALSE(slow_motion_enabled);
    // The toggle acts at the end of the frame, so the next frame's slow-motion step restores the speed.
    frame();
    EXPECT_EQ(sound->get_playback_speed(), 1.0f);
}

TEST_F(DevKeysOnASong, BackwardFlipNeverStopsTheSongClock)
{
    frame({key_code::f9});
    player->angle = -2.4f;  // past straight up, as in a backward flip
    // At the floor a frame plays under a millisecond of song, so the clock moves every frame or two.
    std::uint32_t position = sound->get_play_position();
    for (int i = 0; i < 600; ++i) {
        frame();
        ASSERT_GE(sound->get_playback_speed(), min_playback_speed) << i;
        if (i % 10 == 9) {
            ASSERT_GT(sound->get_play_position(), position) << i;
            position = sound->get_play_position();
        }
    }
    EXPECT_LT(sound->get_playback_speed(), 0.1f);
    player->angle = 0;
    for (int i = 0; i < 6000 && sound->get_playback_speed() != 1.0f; ++i) frame();
    EXPECT_EQ(sound->get_playback_speed(), 1.0f);
}

// Whole game frames after the song has ended: the final score stands over a still world, and
// neither the seek keys nor pause nor the speed keys bring the song back.
TEST_F(DevKeysOnASong, AfterTheEndTheKeysLeaveTheWorldAndTheScoreAsTheyAre)
{
    sound = make_headless_sound_of_length(3000, 8000, false);
    World world(*gc, 3.0f, [](float) { return 0.3f; });
    song_over = false;
    score = 240;
    high_score_saved = true;  // the high-score file is not under test here: nothing is written
    const std::string music_path = "ended song";
    GameFrameContext context{*gc, keys, keyboard, sound.get(), frame_time, world, *player, music_path};
    auto game_frame = [&](std::initializer_list<int> held) {
        keyboard.release_all_keys();
        for (int code : held) keyboard.set_key(code, true);
        EXPECT_TRUE(run_game_frame(context));
        advance_headless_sound(*sound, 1000.0 / 60);
    };
    for (int i = 0; i < 400 && !song_over; ++i) game_frame({});
    ASSERT_TRUE(song_over);
    game_frame({});
    const float world_time = world.time;
    const int final_score = score;
    const std::uint32_t end = sound->get_play_position();
    EXPECT_EQ(end, 3000u);

    const std::pair<int, const char*> presses[] = {{key_code::digit_9, "9"},
                                                   {key_code::digit_0, "0"},
                                                   {key_code::p, "p"},
                                                   {key_code::digit_1, "1"},
                                                   {key_code::digit_2, "2"}};
    for (auto [key, name] : presses) {
        SCOPED_TRACE(name);
        game_frame({key});
        for (int i = 0; i < 60; ++i) game_frame({});
        EXPECT_TRUE(sound->is_finished());
        EXPECT_EQ(sound->get_play_position(), end);
        EXPECT_EQ(frame_time.t, 3.0f);
        EXPECT_EQ(world.time, world_time);
        EXPECT_EQ(score, final_score);
    }
    EXPECT_FALSE(sound->get_is_paused());
    high_score_saved = false;
    song_over = false;
    score = 0;
}

}  // namespace
