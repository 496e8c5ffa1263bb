// The world update: world time, the sky keys, the drifting clouds and their random draws, and the
// camera lift.
#include <gtest/gtest.h>

#include "level/camera_lift.h"
#include "platform/key_codes.h"
#include "player/player.h"
#include "shell/common/random.h"
#include "support/level_fixtures.h"
#include "support/program_state.h"

namespace {

using level_fixtures::HeldKeys;
using level_fixtures::ReferenceRandom;

// A constant curve value, so the terrain is level.
std::function<float(float)> flat()
{
    return [](float) { return 0.25f; };
}

// frame() passes the song time t and the frame's dt to the world update, together with the held
// keys.
class WorldUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        world = level_fixtures::make_world(flat(), 60);
        player = std::make_unique<Player>(gc);
    }
    void frame(float t, float dt, const KeyMap& keys) { world->update(*player, FrameTime{t, dt}, gc, keys); }

    GraphicContext gc;
    std::unique_ptr<World> world;
    std::unique_ptr<Player> player;
    HeldKeys none{};
};

// World time is the song time minus 0.75, held at 0 until the song passes 0.75. For 0.8f the
// difference is worked out in double and then rounded.
TEST_F(WorldUpdate, WorldTimeTrailsTheSongByThreeQuartersOfASecond)
{
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.5f, 0.0f}, {0.75f, 0.0f}, {10.0f, 9.25f}, {0.8f, static_cast<float>(0.8f - 0.75)},
    };
    for (auto [t, expected] : cases) {
        frame(t, 0, none.keys);
        EXPECT_EQ(world->time, expected) << t;
    }
    frame(10.1f, 0.1f, none.keys);
    // trunc(9.35 × 200); that point already lies before the world time, so it is kept.
    EXPECT_EQ(world->current_index, 1870u);
    EXPECT_LE(world->points[world->current_index].time, world->time);
}

// F2 chooses the lights sky and F1 the plain sky. With both held F1 wins, and the choice stays
// after the keys are released.
TEST_F(WorldUpdate, F1AndF2ChooseTheSkyWhileHeldAndTheChoiceStays)
{
    HeldKeys f2{key_code::f2};
    frame(1, 0.02f, f2.keys);
    EXPECT_EQ(world->sky_mode, 1);
    EXPECT_FALSE(world->lights.skip_next_update) << "the same frame's lights update consumed it";
    frame(1.02f, 0.02f, none.keys);
    EXPECT_EQ(world->sky_mode, 1) << "releasing F2 keeps the lights";

    HeldKeys both{key_code::f1, key_code::f2};
    frame(1.04f, 0.02f, both.keys);
    EXPECT_EQ(world->sky_mode, 0) << "F1 wins";
    frame(1.06f, 0.02f, none.keys);
    EXPECT_EQ(world->sky_mode, 0);
}

// While F2 is held, each lights update only records the time. Once it is released, the phase
// advances by the 100 ms from 2.0 to 2.1.
TEST_F(WorldUpdate, HoldingF2FreezesTheLights)
{
    HeldKeys f2{key_code::f2};
    const float phase = world->lights.lights[0]->phase_ms;
    frame(1, 0.02f, f2.keys);
    frame(2, 1.0f, f2.keys);
    EXPECT_EQ(world->lights.lights[0]->phase_ms, phase);
    EXPECT_EQ(world->lights.last_time_s, 2.0f);
    frame(2.1f, 0.1f, none.keys);
    EXPECT_EQ(world->lights.lights[0]->phase_ms, phase + static_cast<float>((static_cast<double>(2.1f) - 2.0) * 1000));
}

// The state that makes the next draw of the generator equal to `draw`, searched from `from` on.
std::uint32_t state_before_draw(bool (*wanted)(int), std::uint32_t from = 1)
{
    // Steps the state forward one draw at a time from `from` and returns the first state whose
    // next draw passes `wanted`.
    std::uint32_t s = from;
    for (;;) {
        ReferenceRandom r(s);
        if (wanted(r.next())) return s;
        s = s * 214013u + 2531011u;
    }
}

// A draw of 3276 or less makes a cloud. Three more draws follow: the image (draw % 5), y in [0,
// 400] and speed in [100, 150]. A new cloud starts at x = 1024.
TEST_F(WorldUpdate, ANewCloudTakesFourDrawsInTheirOrder)
{
    const std::uint32_t start = state_before_draw([](int r) { return r <= 3276; });
    set_random_state(start);
    ReferenceRandom expect(start);
    frame(1, 0, none.keys);  // dt 0: nothing moves, but a cloud can still be made
    ASSERT_EQ(world->clouds.size(), 1u);
    const Cloud& c = world->clouds.front();
    const int r1 = expect.next();
    ASSERT_LE(r1, 3276);
    EXPECT_EQ(c.image_index, expect.next() % 5);
    EXPECT_EQ(c.x, 1024.0f);
    EXPECT_EQ(c.y, static_cast<float>(expect.next() / 32767.0 * 400));
    EXPECT_EQ(c.speed, static_cast<float>(expect.next() / 32767.0 * 50 + 100));
    EXPECT_EQ(random_draw(), expect.next()) << "exactly four draws were taken";
}

// 3276 still makes a cloud and 3277 does not. A rejected chance still uses its one draw.
TEST_F(WorldUpdate, CloudChanceIsDrawsUpTo3276)
{
    const std::uint32_t at_limit = state_before_draw([](int r) { return r == 3276; });
    set_random_state(at_limit);
    frame(1, 0, none.keys);
    EXPECT_EQ(world->clouds.size(), 1u);

    world->clouds.clear();
    const std::uint32_t past_limit = state_before_draw([](int r) { return r == 3277; });
    set_random_state(past_limit);
    frame(1, 0, none.keys);
    EXPECT_TRUE(world->clouds.empty());
    ReferenceRandom expect(past_limit);
    expect.next();
    // Exactly one draw was taken: the next draws match the reference from here.
    EXPECT_EQ(random_draw(), expect.next());
}

// With five clouds present no chance is drawn at all. Each cloud still drifts by speed × dt, 500 −
// 100 × 0.01 = 499.
TEST_F(WorldUpdate, FiveCloudsDrawNothing)
{
    for (int n = 0; n < 5; ++n) world->clouds.push_back(Cloud{500, 10, 100, n});
    const std::uint32_t before = random_state();
    frame(1, 0.01f, none.keys);
    EXPECT_EQ(random_state(), before);
    EXPECT_EQ(world->clouds.size(), 5u);
    EXPECT_EQ(world->clouds.front().x, 500 - 100 * 0.01f);
}

// A 1 px step moves the first cloud to x = −width, its right edge at 0, so it is removed. The last
// cloud ends 0.01 px short of that and is kept.
TEST_F(WorldUpdate, CloudsDriftAndLeaveWhenTheirRightEdgePassesTheLeftEdge)
{
    for (int n = 0; n < 5; ++n) world->clouds.push_back(Cloud{500, 10, 100, 0});
    const int width = world->cloud_images[0].get_width();
    ASSERT_GT(width, 0);
    world->clouds.front().x = -width + 1.0f;  // 1 px still on screen, leaves this frame
    world->clouds.back().x = -width + 1.01f;  // 0.99 px short after the step: stays
    frame(1, 0.01f, none.keys);
    ASSERT_EQ(world->clouds.size(), 4u);
    EXPECT_GT(world->clouds.back().x + width, 0);
}

// Under the lights sky, kept by the second frame without keys, the clouds neither move nor take
// draws over two half-second frames.
TEST_F(WorldUpdate, TheLightsBackdropLeavesTheCloudsAlone)
{
    HeldKeys f2{key_code::f2};
    world->clouds.push_back(Cloud{500, 10, 100, 0});
    frame(1, 0.5f, f2.keys);
    frame(1.5f, 0.5f, none.keys);
    ASSERT_EQ(world->clouds.size(), 1u);
    EXPECT_EQ(world->clouds.front().x, 500.0f);
}

// The lift rises at 1000 px/s up to 400 and falls at 250 px/s down to 0. 19 rising frames give
// 380, 79 falling frames give 400 − 395 = 5, and 1.59 s of falling gives 400 − 397.5 = 2.5.
TEST(CameraLift, RisesIn0Point4SecondsAndFallsIn1Point6)
{
    camera_lift = 0;
    for (int i = 0; i < 19; ++i) update_camera_lift(true, 0.02f);
    EXPECT_LT(camera_lift, 400);
    EXPECT_NEAR(camera_lift, 380, 0.01);
    update_camera_lift(true, 0.02f);
    EXPECT_EQ(camera_lift, 400.0f);
    update_camera_lift(true, 0.02f);
    EXPECT_EQ(camera_lift, 400.0f);

    for (int i = 0; i < 79; ++i) update_camera_lift(false, 0.02f);
    EXPECT_NEAR(camera_lift, 5, 0.01);
    update_camera_lift(false, 0.02f);
    EXPECT_NEAR(camera_lift, 0, 1e-4) << "1.6 s of 20-ms frames, up to the float sums' residue";
    update_camera_lift(false, 0.02f);
    EXPECT_EQ(camera_lift, 0.0f);

    // In one step each: 0.4 s up from 0, 1.6 s down from 400.
    camera_lift = 0;
    update_camera_lift(true, 0.4f);
    EXPECT_EQ(camera_lift, 400.0f);
    update_camera_lift(false, 1.59f);
    EXPECT_NEAR(camera_lift, 2.5, 1e-4);
    camera_lift = 400;
    update_camera_lift(false, 1.6f);
    EXPECT_EQ(camera_lift, 0.0f);
}

// A step that lands exactly on a limit keeps the limit value: 399 + 1 = 400 and 1 − 1 = 0. A dt of
// 0 leaves the lift unchanged in either direction.
TEST(CameraLift, ExactLimitsAreKeptAndAStillFrameChangesNothing)
{
    camera_lift = 399.0f;
    update_camera_lift(true, 0.001f);
    EXPECT_EQ(camera_lift, 400.0f);
    camera_lift = 1.0f;
    update_camera_lift(false, 0.004f);
    EXPECT_EQ(camera_lift, 0.0f);
    camera_lift = 250.5f;
    update_camera_lift(true, 0);
    EXPECT_EQ(camera_lift, 250.5f);
    update_camera_lift(false, 0);
    EXPECT_EQ(camera_lift, 250.5f);
}

// Flying for 0.1 s raises the lift by 100. Landing for the next 0.1 s lowers it by 25, to 75.
TEST_F(WorldUpdate, TheLiftFollowsThePimbersFlying)
{
    player->flying = true;
    frame(1, 0.1f, none.keys);
    EXPECT_FLOAT_EQ(camera_lift, 100);
    player->flying = false;
    frame(1.1f, 0.1f, none.keys);
    EXPECT_FLOAT_EQ(camera_lift, 75);
}

}  // namespace
