// The frame clock follows the song's play position; it never runs backward.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/app_main.h"
#include "shell/common/frame_time.h"
#include "shell/common/random.h"

// t is the play position in seconds; dt is how far it moved since the last frame, and 0 when it
// stayed still or went back.
TEST(FrameTime, EachStepIsThePositionsAdvanceAndNeverNegative)
{
    struct Case {
        const char* what;
        std::vector<std::uint32_t> positions_ms;  // the song's play position at each frame
        float t, dt;                              // the clock after the last frame
        // With a tolerance of 0, EXPECT_NEAR asks for an exact match.
        float dt_within;                          // 0: exactly
    };
    const Case cases[] = {
        {"the first frame gets the whole position as its step", {1500}, 1.5f, 1.5f, 0},
        {"a still position gives a zero step", {2000, 2000}, 2.0f, 0, 0},
        {"a seek back gives a zero step", {30000, 20000}, 20.0f, 0, 0},
        {"the frame after a seek back measures from there", {30000, 20000, 20016}, 20.016f, 0.016f, 1e-5f},
    };
    for (const Case& c : cases) {
        FrameTime ft{0, 0};
        for (std::uint32_t position : c.positions_ms) advance_frame_time(ft, position);
        EXPECT_FLOAT_EQ(ft.t, c.t) << c.what;
        EXPECT_NEAR(ft.dt, c.dt, c.dt_within) << c.what;
    }
}

TEST(FrameTime, MillisecondsBecomeSecondsThroughDoublePrecision)
{
    FrameTime ft{0, 0};
    // The largest uint32 millisecond value; the expected t is what you get by dividing in double
    // and then narrowing to float.
    advance_frame_time(ft, 4294967295u);
    EXPECT_EQ(ft.t, static_cast<float>(4294967295.0 / 1000.0));
}

TEST(WindowTitle, IsTheGameNameThenThePath)
{
    EXPECT_EQ(make_window_title("/music/a song.mp3"), "Quenvale - /music/a song.mp3");
    EXPECT_EQ(make_window_title(""), "Quenvale - ");
}

TEST(Random, FollowsTheLinearCongruentialSequenceFromOne)
{
    set_random_state(1);
    std::uint32_t state = 1;
    for (int i = 0; i < 100; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which gives the sequence its 32-bit state; each
        // draw is bits 16..30 of the new state.
        state = state * 214013u + 2531011u;
        EXPECT_EQ(random_draw(), static_cast<int>((state >> 16) & 0x7FFF));
    }
    set_random_state(1);
    // From state 1: 1 × 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
    EXPECT_EQ(random_draw(), 41);  // the first draw of every run
}
