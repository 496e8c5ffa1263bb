// The frame clock follows the song's play position; it never runs backward.
#include <gtest/gtest.h>

#include "shell/app_main.h"
#include "shell/common/frame_time.h"
#include "shell/common/random.h"

TEST(FrameTime, FirstFrameGetsTheWholePositionAsItsStep)
{
    FrameTime ft{0, 0};
    advance_frame_time(ft, 1500);
    EXPECT_FLOAT_EQ(ft.t, 1.5f);
    EXPECT_FLOAT_EQ(ft.dt, 1.5f);
}

TEST(FrameTime, AStillPositionGivesAZeroStep)
{
    FrameTime ft{0, 0};
    advance_frame_time(ft, 2000);
    advance_frame_time(ft, 2000);
    EXPECT_FLOAT_EQ(ft.t, 2.0f);
    EXPECT_EQ(ft.dt, 0.0f);
}

TEST(FrameTime, ASeekBackGivesZeroAndTheNextFrameMeasuresFromThere)
{
    FrameTime ft{0, 0};
    advance_frame_time(ft, 30000);
    advance_frame_time(ft, 20000);
    EXPECT_FLOAT_EQ(ft.t, 20.0f);
    EXPECT_EQ(ft.dt, 0.0f);
    advance_frame_time(ft, 20016);
    EXPECT_NEAR(ft.dt, 0.016f, 1e-5f);
}

TEST(FrameTime, MillisecondsBecomeSecondsThroughDoublePrecision)
{
    FrameTime ft{0, 0};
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
        state = state * 214013u + 2531011u;
        EXPECT_EQ(random_draw(), static_cast<int>((state >> 16) & 0x7FFF));
    }
    set_random_state(1);
    EXPECT_EQ(random_draw(), 41);  // the first draw of every run
}
