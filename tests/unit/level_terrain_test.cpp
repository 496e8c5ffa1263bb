// The terrain sampled from the curve (point counts, times, heights) and its calm flags.
#include <gtest/gtest.h>

#include <cmath>

#include "level/terrain_sampling.h"
#include "support/level_fixtures.h"
#include "support/program_state.h"

namespace {

// A constant curve, which gives every point a height of 50 + 400 × 0.25 = 150.
float flat_curve(float) { return 0.25f; }

struct LengthCase {
    float song_length;
    std::size_t points;
    float last_time;
};

// Whole seconds 0 to trunc(length) − 2 are sampled. For 180.9 s, seconds 0 to 178 hold 179 × 200
// points plus 82 extra one-point seconds (0, 1, 16 to 31, 64 to 127), 35882 in all.
TEST(TerrainSampling, CoversTheWholeSecondsButTheLast)
{
    const LengthCase cases[] = {
        {1.99f, 0, 0},
        {2.0f, 201, 0.99999923f},
        {2.9f, 201, 0.99999923f},
        {3.0f, 402, 1.99999923f},
        {180.9f, 35882, 178.99597f},
    };
    for (const auto& c : cases) {
        const auto points = sample_terrain(c.song_length, flat_curve);
        ASSERT_EQ(points.size(), c.points) << c.song_length;
        if (c.points > 0) {
            EXPECT_FLOAT_EQ(points.back().time, c.last_time) << c.song_length;
        }
    }
}

// A length below 2 s leaves no second to sample. Negative and NaN lengths are treated alike.
TEST(TerrainSampling, NoTerrainForShortOrNonsenseLengths)
{
    for (float length : {0.0f, 1.0f, 1.99f, -5.0f, NAN}) EXPECT_TRUE(sample_terrain(length, flat_curve).empty());
}

// 2051.5 s samples seconds 0 to 2049. Each point is counted into the second its time falls in.
TEST(TerrainSampling, FloatStepsGiveTheSecondsTheirPointCounts)
{
    // Seconds 0 … 2049; the float sums of 0.005 decide how many points each second holds.
    const auto points = sample_terrain(2051.5f, flat_curve);
    std::vector<int> per_second(2050, 0);
    for (const auto& p : points) ++per_second[static_cast<std::size_t>(std::floor(p.time))];
    for (int s = 0; s < 2050; ++s) {
        int expected = 200;
        if (s <= 1 || (s >= 16 && s <= 31) || (s >= 64 && s <= 127)) expected = 201;
        if (s >= 2048) expected = 205;
        EXPECT_EQ(per_second[s], expected) << "second " << s;
    }
}

TEST(TerrainSampling, EverySecondEndsAndTheTerrainStopsBeforeTheSecondWhereTheStepCannot)
{
    // Far into a long song the float spacing outgrows the 0.005 s step: the step rounds up to one
    // spacing (256 and then 128 points a second) until, from 2^17 s on, it rounds back to nothing.
    const std::pair<std::int64_t, std::size_t> seconds[] = {
        {65535, 256}, {65536, 128}, {131071, 128}, {131072, 1}, {16777216, 0},
    };
    for (auto [second, count] : seconds) {
        std::vector<TerrainPoint> points;
        // Samples a single second on its own and appends its points to the vector.
        sample_terrain_second(second, flat_curve, points);
        EXPECT_EQ(points.size(), count) << "second " << second;
    }
    // Only songs whose last sampled second, trunc(length) - 2, lies before 2^17 s are covered whole.
    const std::pair<float, bool> lengths[] = {
        {2.0f, true}, {36000.0f, true}, {131073.98f, true}, {131074.0f, false}, {131080.0f, false}, {1e30f, false},
    };
    // 131073.98 s last samples second 131071, which is before 2^17, while 131074 s reaches 131072.
    for (auto [length, covered] : lengths) EXPECT_EQ(terrain_covers(length), covered) << length;
}

// 4 s samples seconds 0 to 2. Within a second each time is the previous float time plus 0.005f,
// and each second's first point starts exactly on the whole second.
TEST(TerrainSampling, TimesAreTheAccumulatedFloatSumsRestartingEachSecond)
{
    const auto points = sample_terrain(4.0f, flat_curve);
    ASSERT_EQ(points.size(), 201u + 201u + 200u);
    float t = 0;
    for (int k = 0; k < 201; ++k) {
        EXPECT_EQ(points[k].time, t) << k;
        t = t + 0.005f;
    }
    EXPECT_EQ(points[20].time, 0.10000001f);
    EXPECT_GT(points[20].time, 0.1f);
    EXPECT_EQ(points[201].time, 1.0f);
    EXPECT_EQ(points[402].time, 2.0f);
}

// The height is worked out in double from the float curve value and then rounded to float once.
TEST(TerrainSampling, HeightIsFiftyPlusFourHundredTimesTheCurve)
{
    const auto points = sample_terrain(3.0f, [](float t) { return t * 0.3f; });
    for (std::size_t i = 0; i < points.size(); i += 37) {
        const float v = points[i].time * 0.3f;
        EXPECT_EQ(points[i].height, static_cast<float>(50.0 + 400.0 * static_cast<double>(v))) << i;
    }
}

// Calm is judged over windows of 1000 points. 35882 points make 35 full windows and a last one of
// 882. Roughening only the last window must leave point 34999 calm.
TEST(TerrainSampling, TheSongOf180Point9SecondsHas36CalmWindows)
{
    auto points = sample_terrain(180.9f, flat_curve);
    set_calm_flags(points);
    // Each window is judged on its own: make window 35 (the last, of 882 points) rough alone.
    for (std::size_t i = 35000; i < points.size(); ++i) points[i].height = (i % 2) ? 100.0f : 200.0f;
    set_calm_flags(points);
    EXPECT_TRUE(points[34999].calm);
    EXPECT_FALSE(points[35000].calm);
    EXPECT_FALSE(points.back().calm);
    EXPECT_EQ(points.size() - 35000, 882u);
}

// Builds points at time 0 with the given heights, not yet marked calm.
std::vector<TerrainPoint> with_heights(std::initializer_list<float> heights)
{
    std::vector<TerrainPoint> points;
    for (float h : heights) points.push_back({0, h, false});
    return points;
}

// Calm means a population variance of at most 361, the boundary included.
TEST(CalmFlags, VarianceOf361IsStillCalm)
{
    // Two heights 38 px apart: mean 119, variance exactly 19² = 361.
    auto exactly = with_heights({100, 138});
    EXPECT_EQ(window_height_variance(exactly.data(), 2), 361.0f);
    set_calm_flags(exactly);
    EXPECT_TRUE(exactly[0].calm && exactly[1].calm);

    auto above = with_heights({100, 138.01f});
    EXPECT_GT(window_height_variance(above.data(), 2), 361.0f);
    set_calm_flags(above);
    EXPECT_FALSE(above[0].calm || above[1].calm);
}

// The first window alternates 50 and 450, a variance of 40000. The last window holds one point
// with variance 0, so even a height of 9999 is calm.
TEST(CalmFlags, OnePointWindowIsCalm)
{
    std::vector<TerrainPoint> points(1001, TerrainPoint{0, 100, false});
    for (std::size_t i = 0; i < 1000; ++i) points[i].height = (i % 2) ? 50.0f : 450.0f;
    points[1000].height = 9999;
    set_calm_flags(points);
    EXPECT_FALSE(points[0].calm);
    EXPECT_FALSE(points[999].calm);
    EXPECT_TRUE(points[1000].calm);
}

// Repeats the running mean and variance update in double, storing each result as float as the code
// under test must, so the two match exactly.
TEST(CalmFlags, OnePassVarianceMatchesTheFormulaStepByStep)
{
    // A long uneven window, with the float storage between steps done by hand.
    std::vector<TerrainPoint> points(1000);
    for (std::size_t i = 0; i < points.size(); ++i) points[i].height = 50 + std::fmod(i * 37.3f, 41.0f);
    float mean = 0, var = 0;
    for (std::size_t k = 1; k <= points.size(); ++k) {
        const double h = points[k - 1].height;
        const float m = static_cast<float>(mean + (h - mean) / k);
        var = static_cast<float>(((h - mean) * (h - m) + (k - 1) * static_cast<double>(var)) / k);
        mean = m;
    }
    EXPECT_EQ(window_height_variance(points.data(), points.size()), var);
    // The heights spread roughly evenly over a 41 px range, whose variance is near 41² / 12.
    EXPECT_NEAR(var, 41.0 * 41.0 / 12, 15);
}

// 180.9 s gives the 35882 points worked out in the sampling test. Construction also sets up the
// global glass_template, with 5 frames and no looping.
TEST(WorldConstruction, SamplesTheTerrainAndStartsAtTimeZero)
{
    reset_program_state();
    GraphicContext gc;
    World world(gc, 180.9f, flat_curve);
    EXPECT_EQ(world.time, 0);
    EXPECT_EQ(world.points.size(), 35882u);
    EXPECT_TRUE(world.points.front().calm);
    EXPECT_EQ(world.sky_mode, 0);
    EXPECT_TRUE(world.clouds.empty());
    EXPECT_TRUE(world.glass_planes.empty());
    ASSERT_NE(glass_template, nullptr);
    EXPECT_EQ(glass_template->get_frame_count(), 5);
    EXPECT_FALSE(glass_template->get_play_loop());
    for (const Image& image : world.cloud_images) EXPECT_FALSE(image.is_null());
}

}  // namespace
