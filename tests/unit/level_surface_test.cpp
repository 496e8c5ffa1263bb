// The current terrain point, the screen mapping and the surface query, on small hand-made terrains.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "shell/common/dev_settings.h"
#include "support/level_fixtures.h"
#include "support/program_state.h"

namespace {

using level_fixtures::make_world;
using level_fixtures::move_world_to;

// The value screen_x_of gives for an index past the terrain, or when the current point is itself
// past the end.
constexpr float largest_float = std::numeric_limits<float>::max();

// With the default 0.25, the terrain height is 50 + 400 × 0.25 = 150, so surface_y is 768 − 150 =
// 618.
std::function<float(float)> flat(float v = 0.25f)
{
    return [v](float) { return v; };
}

// Resetting the program state restores the globals the tests change, such as visible_seconds and
// camera_lift.
class Surface : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};

// The index is about trunc(t × 200), but never a point whose time exceeds t. 0.1f lies just below
// point 20's time, 0.10000001f, so t = 0.1f stays on point 19.
TEST_F(Surface, CurrentPointFollowsTheWorldTimeAndNeverRunsAhead)
{
    auto world = make_world(flat(), 10);
    const std::pair<float, std::uint32_t> cases[] = {
        {0.0f, 0},
        {0.1f, 19},
        {0.0999f, 19},
        {0.10000001f, 20},  // Point 201 (time 1.0) is never stepped forward to; 1.005 as a float lies just below 1.005,
        // so its exact product with 200 truncates to 200.
        {1.0f, 200},
        {1.005f, 200},
        {1.0051f, 201},
    };
    // Each case moves the same world to a new time and checks both the index and that the point is
    // not ahead of t.
    for (auto [t, expected] : cases) {
        move_world_to(*world, t);
        EXPECT_EQ(world->current_index, expected) << t;
        EXPECT_LE(world->points[world->current_index].time, t) << t;
    }
}

// Any time past the terrain clamps the current index to the last point.
TEST_F(Surface, CurrentPointPastTheEndIsTheLastPoint)
{
    auto world = make_world(flat(), 10);
    move_world_to(*world, 500.0f);
    EXPECT_EQ(world->current_index, world->points.size() - 1);
}

TEST_F(Surface, CurrentPointTrailsByTheExtraPointsOfEarlierSeconds)
{
    // From second 128 on, 82 seconds of 201 points lie behind: the point at world time t is about
    // 82 points before trunc(t × 200), and its time lies before t.
    auto world = make_world(flat(), 140);
    move_world_to(*world, 130.5f);
    const auto& p = world->points[world->current_index];
    EXPECT_LE(p.time, 130.5f);
    // About 82 points of 0.005 s are 0.41 s, which places the point's time between 0.40 and 0.42 s
    // before t.
    EXPECT_GT(p.time, 130.5f - 0.42f);
    EXPECT_LT(p.time, 130.5f - 0.40f);
}

// Doubling visible_seconds from its reset value to 8 halves the pixels per second of terrain time
// from 256 to 128.
TEST_F(Surface, ScreenXPutsTheCurrentPointOnTheLeftEdge)
{
    auto world = make_world(flat(), 10, 2.0f);
    const std::uint32_t c = world->current_index;
    EXPECT_EQ(world->screen_x_of(c), 0.0f);
    EXPECT_EQ(world->screen_x_of(c + 200), (world->points[c + 200].time - world->points[c].time) * 256.0f);
    // A point before the current one lies off the left edge.
    EXPECT_LT(world->screen_x_of(c - 1), 0.0f);
    visible_seconds = 8;
    EXPECT_EQ(world->screen_x_of(c + 200), (world->points[c + 200].time - world->points[c].time) * 128.0f);
}

// Both an index at or past the point count and a current index past the end give largest_float.
TEST_F(Surface, ScreenXPastTheEndIsTheLargestFloat)
{
    auto world = make_world(flat(), 10);
    const auto count = static_cast<std::uint32_t>(world->points.size());
    EXPECT_LT(world->screen_x_of(count - 1), largest_float);
    EXPECT_EQ(world->screen_x_of(count), largest_float);
    EXPECT_EQ(world->screen_x_of(0xFFFFFFFFu), largest_float);
    world->current_index = count;
    EXPECT_EQ(world->screen_x_of(0), largest_float);
}

// A terrain of a slope: height grows by 1 px a point, so the point under x is easy to read back.
std::unique_ptr<World> ramp_world(float world_time)
{
    auto world = make_world(flat(), 10, world_time);
    // Point i gets height 100 + i, so a returned height identifies the point directly.
    level_fixtures::reshape(*world, [](std::size_t i) { return 100.0f + i; });
    return world;
}

// surface_y is measured down from 768, so the height is 768 − surface_y.
float height_of(const SurfaceInfo& s) { return 768 - s.surface_y; }

// Any x left of 0 gives the current point. Its slope spans the points 20 before and 20 after, a 40
// px rise: slope = −atan2(rise, dx).
TEST_F(Surface, LeftOfTheCurrentPointGivesTheCurrentPoint)
{
    auto world = ramp_world(2.0f);
    const std::uint32_t c = world->current_index;
    const auto s = world->surface_at(-50);
    EXPECT_EQ(height_of(s), 100.0f + c);
    const float dx = world->screen_x_of(c + 20) - world->screen_x_of(c - 20);
    EXPECT_EQ(s.slope, static_cast<float>(-std::atan2(40.0, static_cast<double>(dx))));
    EXPECT_LT(s.slope, 0) << "ground rising to the right has a negative slope";
}

// An x exactly at a point's own x selects the next point, and the float just below it selects that
// point.
TEST_F(Surface, AtAPointsOwnXGivesTheNextPoint)
{
    auto world = ramp_world(2.0f);
    const std::uint32_t c = world->current_index;
    EXPECT_EQ(height_of(world->surface_at(0)), 100.0f + c + 1);
    const float x = world->screen_x_of(c + 50);
    EXPECT_EQ(height_of(world->surface_at(x)), 100.0f + c + 51);
    EXPECT_EQ(height_of(world->surface_at(std::nextafter(x, 0.0f))), 100.0f + c + 50);
}

// With no points ahead, the slope uses the last point and the point 20 behind it, a 20 px rise.
TEST_F(Surface, PastTheEndGivesTheLastPointWithTheSlopeFromBehind)
{
    auto world = ramp_world(2.0f);
    const auto count = static_cast<std::uint32_t>(world->points.size());
    for (float x : {1e6f, largest_float}) {
        const auto s = world->surface_at(x);
        EXPECT_EQ(height_of(s), 100.0f + (count - 1)) << x;
        const float dx = world->screen_x_of(count - 1) - world->screen_x_of(count - 21);
        EXPECT_EQ(s.slope, static_cast<float>(-std::atan2(20.0, static_cast<double>(dx)))) << x;
    }
}

// Point 5's window would start at −15, so it is clipped to point 0 and spans points 0 to 25, a 25
// px rise.
TEST_F(Surface, NearTheStartTheSlopeBeginsAtPointZero)
{
    auto world = ramp_world(0.0f);
    const auto s = world->surface_at(world->screen_x_of(4));  // the ground of point 5
    EXPECT_EQ(height_of(s), 105.0f);
    const float dx = world->screen_x_of(25) - world->screen_x_of(0);
    EXPECT_EQ(s.slope, static_cast<float>(-std::atan2(25.0, static_cast<double>(dx))));
}

// The lift in the answer is the global camera_lift, unchanged.
TEST_F(Surface, LevelGroundHasNoSlopeAndTheLiftComesAlong)
{
    auto world = make_world(flat(), 10, 3.0f);
    camera_lift = 123.5f;
    const auto s = world->surface_at(215);
    EXPECT_EQ(s.surface_y, 768 - 150.0f);
    EXPECT_EQ(s.slope, 0.0f);
    EXPECT_EQ(s.lift, 123.5f);
}

// With only 10 points, the slope window is clipped at both ends to points 0 and 9, a 9 px rise.
TEST_F(Surface, ATerrainOfFewerThan21PointsTakesTheSlopeFromItsEnds)
{
    auto world = ramp_world(0.0f);
    world->points.resize(10);
    const auto s = world->surface_at(largest_float);
    EXPECT_EQ(height_of(s), 109.0f);
    const float dx = world->screen_x_of(9) - world->screen_x_of(0);
    EXPECT_EQ(s.slope, static_cast<float>(-std::atan2(9.0, static_cast<double>(dx))));
}

// A 1.99 s song has no terrain. The answer is level ground at height 50 (surface_y 718), the base
// of the 50 + 400 × curve height.
TEST_F(Surface, AWorldWithoutTerrainAnswersWithFlatGround)
{
    auto world = make_world(flat(), 1.99f, 5.0f);
    ASSERT_TRUE(world->points.empty());
    EXPECT_EQ(world->current_index, 0u);
    EXPECT_EQ(world->screen_x_of(0), largest_float);
    const auto s = world->surface_at(215);
    EXPECT_EQ(s.surface_y, 718.0f);
    EXPECT_EQ(s.slope, 0.0f);
}

// Zero, negative and NaN spans must still give finite, positive positions and finite surface
// answers.
TEST_F(Surface, ASpanOfZeroOrBelowKeepsEveryPositionFinite)
{
    auto world = make_world(flat(), 10, 2.0f);
    const std::uint32_t c = world->current_index;
    for (float span : {0.0f, -0.25f, -3.0f, NAN}) {
        visible_seconds = span;
        const float x = world->screen_x_of(c + 10);
        EXPECT_TRUE(std::isfinite(x)) << span;
        EXPECT_GT(x, 0) << span;
        const auto s = world->surface_at(215);
        EXPECT_TRUE(std::isfinite(s.surface_y) && std::isfinite(s.slope)) << span;
    }
}

}  // namespace
