// The slow-motion effect: the song slows while the pimber's nose is raised and recovers after,
// every rate per second of song time, with floors that keep the song clock running.
#include <gtest/gtest.h>
#include <cmath>
#include <optional>

#include "shell/common/dev_settings.h"
#include "shell/dev_keys.h"
#include "shell/slow_motion.h"
#include "support/program_state.h"

namespace {

// A song whose position advances at its playback speed, stepped by frames of 1/60 s of real time.
struct SimulatedSong {
    float speed = 1;
    float last_dt = 0;

    // One game frame with the nose at angle: the step of song time, then the effect.
    void frame(float angle)
    {
        last_dt = speed / 60.0f;
        if (const std::optional<float> s = slow_motion_speed(last_dt, angle, speed)) speed = *s;
    }
};

class SlowMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        slow_motion_enabled = true;
    }
    void TearDown() override { reset_program_state(); }
};

TEST_F(SlowMotion, LevelNoseAtNormalSpeedSetsNothing)
{
    for (float angle : {0.0f, -0.26f, -0.2f, 0.5f, 3.0f}) {
        EXPECT_EQ(slow_motion_speed(0.016f, angle, 1.0f), std::nullopt) << angle;
        EXPECT_EQ(speed_cap, 1.0f);
    }
}

TEST_F(SlowMotion, FirstFrameWithNoseUpLowersCapAndSpeedExactly)
{
    const float angle = -0.785f, dt = 0.016f;
    const std::optional<float> s = slow_motion_speed(dt, angle, 1.0f);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, 1.0f - 0.8f * dt);
    EXPECT_EQ(speed_cap, 1.0f - angle / -1.57f);
    EXPECT_NEAR(speed_cap, 0.5f, 1e-6f);
}

TEST_F(SlowMotion, FortyFiveDegreesSettlesAtHalfSpeed)
{
    SimulatedSong song;
    float previous = song.speed;
    int frames = 0;
    while (song.speed > 0.5f && frames < 1000) {
        song.frame(-0.785f);
        EXPECT_LT(song.speed, previous);
        EXPECT_NEAR(previous - song.speed, 0.8f * song.last_dt, 1e-6f);
        previous = song.speed;
        ++frames;
    }
    ASSERT_LT(frames, 1000);
    // About (1 − 0.5) / 0.8 = 0.625 s of song time at a falling speed.
    EXPECT_GT(frames, 40);
    for (int i = 0; i < 600; ++i) {
        song.frame(-0.785f);
        EXPECT_NEAR(song.speed, 0.5f, 0.8f * song.last_dt + 1e-6f) << "frame " << i;
    }
}

TEST_F(SlowMotion, CapFollowsTheSteepestAngleUntilTheSpeedReachesIt)
{
    slow_motion_speed(0.01f, -0.785f, 1.0f);
    const float steep_cap = speed_cap;
    // A shallower angle does not raise the cap while the speed is still above it.
    slow_motion_speed(0.01f, -0.4f, 0.9f);
    EXPECT_EQ(speed_cap, steep_cap);
    // A steeper one lowers it.
    slow_motion_speed(0.01f, -1.0f, 0.8f);
    EXPECT_EQ(speed_cap, 1.0f - -1.0f / -1.57f);
    // Reaching the cap lets it go back to 1.
    const std::optional<float> s = slow_motion_speed(0.01f, 0.0f, speed_cap + 0.004f);
    ASSERT_TRUE(s);
    EXPECT_EQ(speed_cap, 1.0f);
}

TEST_F(SlowMotion, SlightlyRaisedNoseClimbsBackAtPointFourPerSecond)
{
    SimulatedSong song;
    song.speed = 0.6f;
    while (song.speed < 1.0f) {
        const float before = song.speed;
        song.frame(-0.2f);
        EXPECT_EQ(song.speed, before + 0.4f * song.last_dt);
    }
    // The first frame above 1 is set back to exactly 1, and then nothing more is set.
    song.frame(-0.2f);
    EXPECT_EQ(song.speed, 1.0f);
    EXPECT_EQ(slow_motion_speed(0.016f, -0.2f, 1.0f), std::nullopt);
}

TEST_F(SlowMotion, SpeedAboveOneWithNoCapGoesStraightToOne)
{
    EXPECT_EQ(slow_motion_speed(0.016f, 0.0f, 1.1f), std::optional<float>(1.0f));
}

TEST_F(SlowMotion, RaisedSpeedUnderACapFallsFromThere)
{
    speed_cap = 0.5f;
    const std::optional<float> s = slow_motion_speed(0.02f, -0.785f, 1.1f);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, 1.1f - 0.8f * 0.02f);
}

TEST_F(SlowMotion, NoseStraightUpOrPastKeepsTheSongMoving)
{
    SimulatedSong song;
    for (float angle : {-1.57f, -2.5f, -3.1f}) {
        speed_cap = 1;
        song.speed = 1;
        for (int i = 0; i < 600; ++i) {
            song.frame(angle);
            ASSERT_GE(song.speed, min_playback_speed) << angle;
            ASSERT_GE(speed_cap, min_playback_speed) << angle;
            ASSERT_GT(song.last_dt, 0.0f) << angle;
        }
        EXPECT_LT(song.speed, 0.1f) << angle;
        // Once the nose comes down the speed climbs back to normal.
        for (int i = 0; i < 60 * 200 && song.speed != 1.0f; ++i) song.frame(0.0f);
        EXPECT_EQ(song.speed, 1.0f) << angle;
    }
}

}  // namespace
