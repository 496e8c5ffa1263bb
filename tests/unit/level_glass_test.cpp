// Glass planes: when they spawn and where, the hit test and its bounds, the shatter animation,
// removal of passed planes and of all planes after a seek back, and the crest rule for their height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/band_detection.h"
#include "player/player.h"
#include "player/score.h"
#include "shell/common/dev_settings.h"
#include "shell/common/frame_time.h"
#include "support/level_fixtures.h"
#include "support/program_state.h"

namespace {

using level_fixtures::move_world_to;
using music::FreqRange;

std::function<float(float)> flat(float v = 0.25f)
{
    return [v](float) { return v; };
}

class Glass : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        player = std::make_unique<Player>(gc);
        // Far from every plane unless a test puts it near one.
        player->x = -5000;
        player->y = -5000;
        start_over();
    }
    // A fresh world with no planes and no detections; a first frame at time 0, so the kept world
    // time of any earlier test or row is forgotten.
    void start_over()
    {
        peak_map.clear();
        world = level_fixtures::make_world(flat(), 60);
        world->update_glass_planes(FrameTime{0, 0}, gc, *player);
    }
    void TearDown() override { reset_program_state(); }

    // One glass step at world time t (the current point follows it), with a frame step of dt.
    void step(float t, float dt = 0.02f)
    {
        move_world_to(*world, t);
        world->update_glass_planes(FrameTime{t + world_lag_s, dt}, gc, *player);
    }
    GlassPlane& add_plane(std::uint32_t point_index, float y)
    {
        auto* plane = new GlassPlane;
        plane->sprite = glass_template->clone();
        plane->point_index = point_index;
        plane->y = y;
        world->glass_planes.push_back(plane);
        return *plane;
    }

    GraphicContext gc;
    std::unique_ptr<World> world;
    std::unique_ptr<Player> player;
};

TEST(GlassTemplate, FiveFramesOf90MsPlayedOnceFromTheBottomLeft)
{
    GraphicContext gc;
    init_glass_template(gc);
    ASSERT_NE(glass_template, nullptr);
    Sprite s = glass_template->clone();
    EXPECT_EQ(s.get_frame_count(), 5);
    const auto place = s.placement_at(500, 400);
    EXPECT_EQ(place.left, 500 - 90);
    EXPECT_EQ(place.top + place.height, 400 + 75);
    s.update(90);
    EXPECT_EQ(s.get_current_frame(), 0);
    s.update(1);
    EXPECT_EQ(s.get_current_frame(), 1);
    s.update(360);
    EXPECT_TRUE(s.is_finished());
}

TEST(GlassHitBounds, OpenOnEverySide)
{
    struct Case {
        int px, py;
        bool meets;
    };
    const Case cases[] = {
        {461, 400, true},  {603, 400, true},  {460, 400, false}, {604, 400, false}, {500, 273, true},  {500, 449, true},
        {500, 272, false}, {500, 450, false}, {461, 273, true},  {603, 449, true},  {460, 272, false},
    };
    for (const auto& c : cases) EXPECT_EQ(pimber_meets_plane(c.px, c.py, 500, 400), c.meets) << c.px << "," << c.py;
}

TEST_F(Glass, TheFirstFrameSpawnsNothingAndFillsTheBands)
{
    step(1.0f);
    EXPECT_TRUE(world->glass_planes.empty());
    ASSERT_EQ(peak_map.size(), 6u);
    for (const auto& [band, hit] : peak_map) EXPECT_FALSE(hit);
}

TEST_F(Glass, ADetectionSpawnsOnePlaneOnePointShortOfTheRightEdge)
{
    peak_map[FreqRange::band_3] = true;
    peak_map[FreqRange::band_5] = true;
    step(1.0f);  // base = 200; current point 201 (two 201-point seconds... one behind)
    ASSERT_EQ(world->glass_planes.size(), 1u);
    const GlassPlane& plane = *world->glass_planes.back();
    EXPECT_EQ(plane.point_index, 4u * 200 + 200 - 1);
    EXPECT_EQ(plane.state, 0);
    EXPECT_EQ(plane.y, 768 - 150.0f) << "flat ground: the plane stands on its own point";
    EXPECT_EQ(plane.sprite.get_frame_count(), 5);
}

// The screen's span in seconds decides two reaches: a new plane stands its whole seconds ahead of
// the current point (one point short), while the spacing to the newest plane is counted from the
// span itself. Only with a whole-second span are the two the same.
struct SpanCase {
    float visible_seconds;
    std::uint32_t spawn_ahead;    // points from trunc(time × 200) to a new plane
    std::uint32_t spacing_reach;  // points from the current point to where the spacing is counted
};
const SpanCase span_cases[] = {{4, 799, 799}, {4.25f, 799, 849}, {3.5f, 599, 699}};

TEST_F(Glass, SpacingBoundaryIsStrictAndCountedFromTheSpan)
{
    for (const SpanCase& span : span_cases) {
        SCOPED_TRACE(span.visible_seconds);
        visible_seconds = span.visible_seconds;
        start_over();
        peak_map[FreqRange::band_1] = true;
        step(2.0f);
        ASSERT_EQ(world->glass_planes.size(), 1u);
        EXPECT_EQ(world->glass_planes.back()->point_index, 400 + span.spawn_ahead);
        const std::uint32_t c = world->current_index;
        // d = c + reach − newest: 125 blocks, 126 spawns.
        world->glass_planes.back()->point_index = c + span.spacing_reach - 125;
        step(2.0f);
        EXPECT_EQ(world->glass_planes.size(), 1u);
        world->glass_planes.back()->point_index = c + span.spacing_reach - 126;
        step(2.0f);
        EXPECT_EQ(world->glass_planes.size(), 2u);
    }
}

TEST_F(Glass, InARunOfDetectionsPlanesKeepTheSpacing)
{
    for (const SpanCase& span : span_cases) {
        SCOPED_TRACE(span.visible_seconds);
        visible_seconds = span.visible_seconds;
        start_over();
        peak_map[FreqRange::band_0] = true;
        // A new plane waits until the current point has moved this far past the previous spawn.
        const std::uint32_t least_gap = 126 - (span.spacing_reach - span.spawn_ahead);
        std::vector<std::uint32_t> spawned;
        for (int f = 0; f < 1200; ++f) {
            // The world time on a 5-ms grid keeps current point = trunc(time × 200) in second 2.
            const float t = 2.0f + f * 0.0025f;
            const std::size_t before = world->glass_planes.size();
            const std::uint32_t newest = before ? world->glass_planes.back()->point_index : 0;
            step(t);
            if (world->glass_planes.size() > before) {
                const std::uint32_t c = world->current_index;
                EXPECT_EQ(world->glass_planes.back()->point_index,
                          static_cast<std::uint32_t>(static_cast<double>(t) * 200) + span.spawn_ahead);
                if (before) {
                    EXPECT_GT(static_cast<double>(c) + span.spacing_reach - newest, 125.0) << t;
                }
                spawned.push_back(world->glass_planes.back()->point_index);
            }
        }
        ASSERT_GE(spawned.size(), 4u);
        for (std::size_t i = 1; i < spawned.size(); ++i) {
            EXPECT_GE(spawned[i] - spawned[i - 1], least_gap);
            EXPECT_LE(spawned[i] - spawned[i - 1], least_gap + 1);
        }
    }
}

TEST_F(Glass, HitTestTruncatesPositionsAndCallsTheRuleOnce)
{
    move_world_to(*world, 2.0f);
    GlassPlane& plane = add_plane(world->current_index + 400, 400);
    const float gx = world->screen_x_of(plane.point_index);
    const int whole_gx = static_cast<int>(gx);
    player->y = 400;

    player->x = whole_gx - 40 + 0.9f;  // truncates to gx − 40: no hit
    step(2.0f);
    EXPECT_EQ(plane.state, 0);
    EXPECT_EQ(score, 0);

    player->x = whole_gx - 39;
    step(2.0f, 0.05f);
    EXPECT_EQ(plane.state, 1);
    EXPECT_EQ(score, -100) << "a running pimber crashes into the plane";
    EXPECT_EQ(plane.sprite.get_current_frame(), 0) << "50 ms into a 90-ms frame";

    step(2.0f, 0.05f);
    EXPECT_EQ(score, -100) << "a shattered plane is not scored again";
    EXPECT_EQ(plane.sprite.get_current_frame(), 1);
    step(2.0f, 0);
    EXPECT_EQ(plane.sprite.get_current_frame(), 1) << "a still frame does not animate";
}

TEST_F(Glass, SeveralPlanesHitInOneFrameEachCallTheRule)
{
    move_world_to(*world, 2.0f);
    GlassPlane& older = add_plane(world->current_index + 200, 400);
    GlassPlane& newer = add_plane(world->current_index + 210, 400);
    player->x = world->screen_x_of(older.point_index) + 10;
    player->y = 400;
    step(2.0f);
    EXPECT_EQ(older.state, 1);
    EXPECT_EQ(newer.state, 1);
    EXPECT_EQ(score, -200);
}

TEST_F(Glass, PlanesWithoutAScreenPositionAreSkipped)
{
    move_world_to(*world, 2.0f);
    GlassPlane& lost = add_plane(static_cast<std::uint32_t>(world->points.size()) + 5, 400);
    player->x = 3.4e38f;
    player->y = 400;
    step(2.0f);
    EXPECT_EQ(lost.state, 0);
    EXPECT_EQ(score, 0);
}

TEST_F(Glass, PassedPlanesLeaveFromTheFront)
{
    move_world_to(*world, 2.0f);
    const std::uint32_t c = world->current_index;
    add_plane(c - 1, 300);
    add_plane(c, 300);
    add_plane(c - 5, 300);  // behind a plane that has not been passed: it waits
    step(2.0f);
    ASSERT_EQ(world->glass_planes.size(), 2u);
    EXPECT_EQ(world->glass_planes.front()->point_index, c);
}

TEST_F(Glass, ASeekBackDeletesEveryPlane)
{
    peak_map[FreqRange::band_2] = true;
    step(12.0f);
    ASSERT_EQ(world->glass_planes.size(), 1u);
    peak_map[FreqRange::band_2] = false;
    step(12.5f);
    EXPECT_EQ(world->glass_planes.size(), 1u);
    step(2.5f, 0);
    EXPECT_TRUE(world->glass_planes.empty());
    peak_map[FreqRange::band_2] = true;
    step(2.52f);
    EXPECT_EQ(world->glass_planes.size(), 1u) << "new planes spawn from the next detections";
}

// Terrain for the crest rule: flat at 150 px, with a hill from `foot` rising `rise` px a point up
// to its top at `top`, flat on top up to `top_end`, then down again as steeply.
std::function<float(std::size_t)> hill(std::size_t foot, std::size_t top, std::size_t top_end, float rise)
{
    return [=](std::size_t i) {
        const float ground = 150;
        if (i < foot) return ground;
        if (i < top) return ground + (i - foot) * rise;
        const float top_height = ground + (top - foot) * rise;
        if (i < top_end) return top_height;
        const float down = top_height - (i - top_end) * rise;
        return down > ground ? down : ground;
    };
}

TEST_F(Glass, BehindASteepHillThePlaneHangsAboveItsTop)
{
    move_world_to(*world, 2.0f);
    const std::uint32_t c = world->current_index;
    const std::uint32_t p = 400 + 799;
    // A hill whose near side climbs 2 px a point, flat on top for 60 points, falling again before p.
    level_fixtures::reshape(*world, hill(c + 300, c + 400, c + 460, 2.0f));
    peak_map[FreqRange::band_0] = true;
    step(2.0f);
    ASSERT_EQ(world->glass_planes.size(), 1u);
    ASSERT_EQ(world->glass_planes.back()->point_index, p);
    const float top_y = 768 - (150 + 100 * 2.0f);
    EXPECT_EQ(world->glass_planes.back()->y, top_y - 50);
}

TEST_F(Glass, BehindAGentleRiseThePlaneStandsOnItsOwnGround)
{
    move_world_to(*world, 2.0f);
    const std::uint32_t c = world->current_index;
    // A plateau 60 px up whose near side climbs at the same slope as its top: no overhang.
    level_fixtures::reshape(*world, [c](std::size_t i) { return i >= c + 300 && i < c + 600 ? 210.0f : 150.0f; });
    // Make the step gradual over 200 points so the near side is no steeper than the crest.
    level_fixtures::reshape(*world, [c](std::size_t i) {
        if (i < c + 100) return 150.0f;
        if (i < c + 700) return 150.0f + (i - (c + 100)) * 0.1f;
        return 150.0f;
    });
    peak_map[FreqRange::band_0] = true;
    step(2.0f);
    ASSERT_EQ(world->glass_planes.size(), 1u);
    EXPECT_EQ(world->glass_planes.back()->y, 768 - 150.0f);
}

TEST_F(Glass, ASpanUnderOneSecondAtTheStartSpawnsNoPlaneBeforeTheTerrain)
{
    visible_seconds = 0.5f;
    peak_map[FreqRange::band_0] = true;
    step(0.0f);
    EXPECT_TRUE(world->glass_planes.empty());
    step(0.1f);
    ASSERT_EQ(world->glass_planes.size(), 1u);
    EXPECT_EQ(world->glass_planes.back()->point_index, 19u);
}

// The plane's height by the rule itself: every ground found by a surface query of its own.
float plane_y_one_query_a_point(const World& w, std::int32_t base, std::int32_t p)
{
    const auto ground_at = [&w](std::int32_t i) { return w.surface_at(w.screen_x_of(static_cast<std::uint32_t>(i))); };
    const SurfaceInfo own = ground_at(p);
    std::int32_t i = p;
    SurfaceInfo crest{};
    bool found = false;
    for (; i >= base; --i) {
        const SurfaceInfo here = ground_at(i);
        if (own.surface_y - here.surface_y >= 50) {
            crest = here;
            found = true;
            break;
        }
    }
    if (!found) return own.surface_y;
    for (; i >= base; --i) {
        const SurfaceInfo here = ground_at(i);
        if (here.surface_y > crest.surface_y) break;
        crest = here;
    }
    const SurfaceInfo near_side = w.surface_at(w.screen_x_of(static_cast<std::uint32_t>(i)) - 10);
    return near_side.slope - crest.slope < -0.05f ? crest.surface_y - 50 : own.surface_y;
}

TEST_F(Glass, OnePassOverTheTerrainGivesWhatOneQueryAPointGives)
{
    // Hills of every steepness, sudden steps and flat stretches, over seconds of 200 and 201
    // points, up to and past the terrain's end.
    level_fixtures::ReferenceRandom random;
    std::vector<float> steps(world->points.size() / 97 + 1);
    for (float& s : steps) s = random.next() % 4 == 0 ? float(random.next() % 160) : 0.0f;
    level_fixtures::reshape(*world, [&steps](std::size_t i) {
        const float x = float(i);
        return 200 + 110 * std::sin(x * 0.011f) + 50 * std::sin(x * 0.067f) + steps[i / 97];
    });
    const std::int64_t count = static_cast<std::int64_t>(world->points.size());
    int hanging = 0, standing = 0;
    for (const float span : {4.0f, 4.25f, 2.5f, 7.0f, 0.5f}) {
        visible_seconds = span;
        for (float t = 0; t < 62; t += 0.61f) {
            move_world_to(*world, t);
            const std::int32_t base = static_cast<std::int32_t>(static_cast<double>(t) * 200);
            const std::int32_t p = static_cast<std::int32_t>(span) * 200 + base - 1;
            if (p < 0) continue;
            const std::int32_t last = static_cast<std::int32_t>(std::min<std::int64_t>(p, count - 1));
            const std::vector<std::uint32_t> ground = world->ground_points_under(base, last);
            ASSERT_EQ(ground.size(), static_cast<std::size_t>(std::max(last - base + 1, 0)));
            for (std::int32_t i = base; i <= last; ++i) {
                const SurfaceInfo one = world->surface_at(world->screen_x_of(static_cast<std::uint32_t>(i)));
                const SurfaceInfo pass = world->surface_of_ground(ground[static_cast<std::size_t>(i - base)]);
                ASSERT_EQ(pass.surface_y, one.surface_y) << "span " << span << " t " << t << " i " << i;
                ASSERT_EQ(pass.slope, one.slope) << "span " << span << " t " << t << " i " << i;
            }

            for (GlassPlane* plane : world->glass_planes) delete plane;
            world->glass_planes.clear();
            world->spawn_glass_plane(gc);
            ASSERT_EQ(world->glass_planes.size(), 1u);
            const GlassPlane& plane = *world->glass_planes.back();
            EXPECT_EQ(plane.point_index, static_cast<std::uint32_t>(p)) << "span " << span << " t " << t;
            const float expected = plane_y_one_query_a_point(*world, base, p);
            EXPECT_EQ(plane.y, expected) << "span " << span << " t " << t;
            (plane.y == world->surface_at(world->screen_x_of(plane.point_index)).surface_y ? standing : hanging)++;
        }
    }
    EXPECT_GT(hanging, 20) << "the fixture should hang planes over hills";
    EXPECT_GT(standing, 20);
}

}  // namespace
