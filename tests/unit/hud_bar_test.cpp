// The progress bar's length: 600 px for the song's whole seconds, from x 400.
#include <gtest/gtest.h>

#include "shell/hud.h"

namespace {

TEST(HudBar, GrowsAcrossTheSixHundredPixelsBetweenTheMarks)
{
    struct Case {
        float t;
        int length;
        float right;
    };
    const Case cases[] = {
        {0.0f, 200, 400.0f},  {100.0f, 200, 700.0f}, {200.0f, 200, 1000.0f},
        {50.0f, 200, 550.0f}, {1.0f, 3, 600.0f},     {180.0f, 180, 1000.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(hud_bar_right(c.t, c.length), c.right) << c.t << " of " << c.length;
}

TEST(HudBar, RunsPastTheEndMarkInTheSongsLastFraction)
{
    // By at most 600 / whole seconds: 3.3 px for three minutes.
    EXPECT_EQ(hud_bar_right(180.9f, 180), 400.0f + 600.0f * 180.9f / 180);
    EXPECT_GT(hud_bar_right(180.9f, 180), 1000.0f);
    EXPECT_LT(hud_bar_right(180.9f, 180), 1000.0f + 600.0f / 180 + 0.001f);
}

TEST(HudBar, SongUnderOneWholeSecondHasNoBar)
{
    for (float t : {0.0f, 0.5f, 0.99f}) EXPECT_EQ(hud_bar_right(t, 0), 400.0f) << t;
}

}  // namespace
