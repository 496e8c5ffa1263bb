// The pimber's physics and state machine, played frame by frame on small hand-made terrains.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/key_codes.h"
#include "player/score.h"
#include "support/player_rig.h"

namespace {

using key_code::down;
using key_code::left;
using key_code::right;
using key_code::space;
using key_code::up;

constexpr PlayerRig::Song playing = PlayerRig::Song::playing;
// Rows are counted from 768, as in the crest test's height expression: 50 + 400 × 0.25 = 150 above
// 768 gives 618.
constexpr float flat_ground_y = 768 - (50 + 400 * 0.25f);  // 618

TEST(PlayerGround, FirstFrameSnapsToTheGround)
{
    PlayerRig rig(terrain::flat());
    // The pimber starts at y 768, well below the flat ground at 618, and the first 20 ms frame
    // puts it on the ground.
    ASSERT_EQ(rig.player->y, 768);
    rig.frame(20);
    EXPECT_EQ(rig.player->y, flat_ground_y);
    EXPECT_EQ(rig.player->vy, 0);
    EXPECT_EQ(rig.player->angle, 0);
    EXPECT_FALSE(rig.player->airborne);
    EXPECT_EQ(rig.player->state, PlayerState::Running);
    EXPECT_EQ(rig.player->current_sprite, rig.player->running_sprite.get());
}

TEST(PlayerGround, FrameOfZeroLengthMovesNothing)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(300);
    rig.player->vy = -100;
    rig.player->set_angle(0.3f);
    rig.frames(3, 20);
    const float y = rig.player->y, vy = rig.player->vy, angle = rig.player->angle;
    const int sprite_frame = rig.player->current_sprite->get_current_frame();
    const float air_time = rig.player->air_time;
    // Going by the test's name, this paused frame has zero length. Position, speed, angle, air
    // time and animation frame must all stay as the three earlier frames left them.
    rig.paused_frame(500);
    EXPECT_EQ(rig.player->y, y);
    EXPECT_EQ(rig.player->vy, vy);
    EXPECT_EQ(rig.player->angle, angle);
    EXPECT_EQ(rig.player->air_time, air_time);
    EXPECT_EQ(rig.player->current_sprite->get_current_frame(), sprite_frame);
    EXPECT_EQ(rig.player->state, PlayerState::Gliding);
}

TEST(PlayerGround, AnimationAdvancesByTheFramesWholeMilliseconds)
{
    PlayerRig rig(terrain::flat());
    int played_ms = 0;
    // Frames of 7 ms of song: each step's dt × 1000 truncates to 6 or 7 whole milliseconds.
    for (int i = 0; i < 40; ++i) {
        rig.frame(7);
        played_ms += static_cast<int>(rig.frame_time.dt * 1000);
        // Each frame of the animation lasts 90 ms, and there are 8 frames in a loop. Through 90 ms
        // it shows frame 0; 91 ms shows (91 − 1) / 90 = frame 1, and 181 ms shows frame 2.
        const int expected_frame = played_ms > 90 ? (played_ms - 1) / 90 % 8 : 0;
        ASSERT_EQ(rig.player->current_sprite->get_current_frame(), expected_frame) << played_ms;
    }
    // 40 frames of 7 ms would give 280 ms. Each truncation to 6 can only lower the total.
    EXPECT_LE(played_ms, 280) << "fractions of a millisecond are dropped, never rounded up";
}

TEST(PlayerBoost, ChargeThenReleaseBoostsUntilTheChargeIsSpent)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    // 50 frames of 20 ms is one second of holding space, which builds 6.0 of charge. A second such
    // second would reach 12, but the charge is capped at 10.
    rig.frames(50, 20, {space});
    EXPECT_NEAR(rig.player->charge, 6.0f, 1e-3);
    EXPECT_FALSE(rig.player->boosting);
    EXPECT_EQ(rig.player->state, PlayerState::Running);

    rig.frames(50, 20, {space});
    EXPECT_EQ(rig.player->charge, 10) << "a full charge stops at 10";

    rig.frame(20);
    EXPECT_TRUE(rig.player->boosting);
    // Releasing space starts the boost, which spends 3 per second: 0.06 in a 20 ms frame.
    EXPECT_NEAR(rig.player->charge, 10 - 0.06f, 1e-4);
    EXPECT_EQ(rig.player->state, PlayerState::Boosting);
    EXPECT_EQ(rig.player->current_sprite, rig.player->boosting_sprite.get());

    // Holding space again stops the boost at once and charges.
    rig.frame(20, {space});
    EXPECT_FALSE(rig.player->boosting);
    EXPECT_EQ(rig.player->state, PlayerState::Running);
    EXPECT_EQ(rig.player->charge, 10);

    int boost_frames = 0;
    // The loop stops on its own after 1000 frames, in case the charge never runs out.
    while (rig.player->charge > 0 && boost_frames < 1000) {
        rig.frame(20);
        ++boost_frames;
    }
    // At 0.06 per frame, 10 lasts 10 / 0.06 ≈ 166.7 frames, so 167 give or take one.
    EXPECT_NEAR(boost_frames, 167, 1) << "a full charge lasts 10/3 s";
    EXPECT_LE(rig.player->charge, 0);
    EXPECT_TRUE(rig.player->boosting) << "the boost ends one frame after the charge is used";
    rig.frame(20);
    EXPECT_EQ(rig.player->charge, 0);
    EXPECT_FALSE(rig.player->boosting);
    EXPECT_EQ(rig.player->state, PlayerState::Running);
    EXPECT_EQ(rig.player->y, flat_ground_y) << "no take-off on level ground";
}

TEST(PlayerBoost, SpaceInTheAirNeitherChargesNorStopsABoost)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.player->charge = 5;
    rig.frame(20);
    ASSERT_TRUE(rig.player->boosting);
    rig.put_in_air(200);
    // In the air, space neither adds charge nor stops the boost, so the charge keeps falling below
    // 5.
    rig.frame(20, {space});
    EXPECT_TRUE(rig.player->boosting);
    EXPECT_LT(rig.player->charge, 5);
}

// A climb of about 0.37 rad into a sharp crest, reached while the boost still runs.
TEST(PlayerBoost, BoostOverACrestTakesOffAlongTheClimb)
{
    PlayerRig rig(terrain::crest(6.0f, 1.5f, 0.25f));
    while (rig.play_ms < 4000) rig.frame(20);
    while (rig.play_ms < 5700) rig.frame(20, {space});
    ASSERT_EQ(rig.player->charge, 10);
    bool saw_trail_on_climb = false;
    float angle_before = 0, vy_before = 0;
    while (!rig.player->airborne && rig.play_ms < 9000) {
        // These keep the angle and vertical speed from before the frame that takes off, which the
        // take-off speed is checked against.
        angle_before = rig.player->angle;
        vy_before = rig.player->vy;
        rig.frame(20);
        // The trail follows the angle the pimber stood at when the frame began.
        if (!rig.player->airborne && angle_before < -0.17f) {
            EXPECT_EQ(rig.player->trail_level, 1) << "boosting up a climb shows the trail";
            saw_trail_on_climb = true;
        }
    }
    ASSERT_TRUE(rig.player->airborne) << "no take-off at the crest";
    EXPECT_TRUE(saw_trail_on_climb);
    EXPECT_LT(angle_before, -0.17f);
    const float dt = rig.frame_time.dt;
    // At take-off, vy gains sin(angle) × 300 on top of this frame's gravity of 75 px/s². At −0.37
    // rad, sin ≈ −0.36, which adds about −108 px/s; that is why vy must fall below −90.
    EXPECT_NEAR(rig.player->vy, vy_before + std::sin(angle_before) * 300 + 75 * dt, 1e-3);
    EXPECT_LT(rig.player->vy, -90);
    EXPECT_EQ(rig.player->air_time, 0);
    EXPECT_EQ(rig.player->state, PlayerState::Gliding);
    EXPECT_EQ(rig.player->current_sprite, rig.player->gliding_sprite.get());
    // The terrain under the pimber is near the top of the crest, not on the climb's lower half.
    EXPECT_LT(rig.world->surface_at(rig.player->x).surface_y, 768 - (50 + 400 * (0.1f + 0.3f)));

    // It rises, then comes down and lands.
    const float launch_y = rig.player->y;
    // y shrinks going up, so after 10 frames the pimber must be above where it took off.
    rig.frames(10, 20);
    EXPECT_LT(rig.player->y, launch_y);
    int frames = 0;
    while (rig.player->airborne && frames++ < 1000) rig.frame(20);
    EXPECT_FALSE(rig.player->airborne);
}

struct LandingCase {
    float angle;  // the angle the sprites show, on level ground
    int points;   // 0: a bad landing
};

TEST(PlayerLanding, AngleToTheGroundDecidesPointsOrTumble)
{
    // These cases put the scoring bounds as follows. Within 0.1 rad of the ground scores 200, up
    // to 1.0 rad scores 50, and from 1.05 rad on (on either side) the landing is bad.
    const LandingCase cases[] = {
        {0.0f, 200},
        {0.1f, 200},
        {-0.1f, 200},
        {0.5f, 50},
        {-0.5f, 50},
        {1.0f, 50},
        {-1.0f, 50},
        // The sprite keeps its angle in degrees, so −1.05 comes back as −1.0499999 and still scores;
        // 1.05 comes back unchanged and is the first bad landing.
        {1.05f, 0},
        {-1.06f, 0},
        {1.5f, 0},
        {3.0f, 0},
        {-3.1f, 0},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.angle);
        PlayerRig rig(terrain::flat(), 8);
        rig.settle();
        // Starting 1 px above the ground with vy 100, a 20 ms frame moves it about 2 px, so it
        // lands in this one frame.
        rig.put_in_air(flat_ground_y - 1);
        rig.player->set_angle(c.angle);
        rig.player->vy = 100;
        rig.frame(20);
        ASSERT_FALSE(rig.player->airborne);
        EXPECT_EQ(rig.player->y, flat_ground_y);
        EXPECT_EQ(rig.player->angle, 0) << "snapped to the slope";
        EXPECT_EQ(rig.player->vy, 0);
        ASSERT_EQ(score_popups.size(), 1u);
        const ScorePopup& popup = score_popups.front();
        // Popups appear at x 215, the same x as the flip text and glass popups in the later tests.
        EXPECT_EQ(popup.x, 215);
        if (c.points > 0) {
            EXPECT_EQ(score, c.points);
            EXPECT_EQ(popup.points, c.points);
            EXPECT_EQ(popup.colour, Colour::dark_green);
            // 130 px above the pimber's y before the snap, which lay 1 to 3 px above the ground.
            EXPECT_NEAR(popup.y, flat_ground_y - 130, 2.5f);
            EXPECT_GT(popup.y, flat_ground_y - 130);
            EXPECT_EQ(rig.player->state, PlayerState::Running);
        } else {
            EXPECT_EQ(score, 0) << "a bad landing costs nothing but shows -50";
            EXPECT_EQ(popup.points, -50);
            EXPECT_EQ(popup.colour, Colour::red);
            EXPECT_EQ(rig.player->state, PlayerState::Tumbling);
            EXPECT_EQ(rig.player->current_sprite, rig.player->tumbling_sprite.get());
            EXPECT_EQ(rig.player->trail_level, 0);
        }
    }
}

TEST(PlayerLanding, AlongTheSlopeOfAClimbScoresTheMost)
{
    PlayerRig rig(terrain::crest(6.0f, 1.5f, 0.25f));
    while (rig.play_ms < 6500) rig.frame(20);
    const float slope = rig.player->angle;
    ASSERT_LT(slope, -0.3f);
    // The pimber is lifted 1 px while keeping the climb's angle, so it lands along the slope. It
    // scores the full 200 even though its angle is past −0.3 rad, because the angle is judged
    // against the ground.
    rig.put_in_air(rig.player->y - 1);
    rig.frame(20);
    ASSERT_FALSE(rig.player->airborne);
    EXPECT_EQ(score, 200);
}

TEST(PlayerLanding, JudgedByTheAngleTheSpritesShowedNotThisFramesFlipTurn)
{
    PlayerRig rig(terrain::flat(), 8);
    rig.settle();
    rig.put_in_air(flat_ground_y - 1);
    rig.player->vy = 100;
    rig.player->set_angle(1.0f);
    // Setting flip_dir to 2 with a start angle of 1.0 makes this frame turn the angle further. The
    // landing must still be judged at 1.0, the angle already shown, which scores 50 and clears the
    // flip.
    rig.player->flip_dir = 2;  // a forward flip running: this frame turns it past 1.05
    rig.player->flip_start_angle = 1.0f;
    rig.frame(20);
    ASSERT_FALSE(rig.player->airborne);
    EXPECT_EQ(score, 50);
    EXPECT_EQ(rig.player->state, PlayerState::Running);
    EXPECT_EQ(rig.player->flip_dir, 0);
    EXPECT_FALSE(rig.player->flipping);
}

TEST(PlayerLanding, ShortHopScoresNothingAndKeepsTheFlips)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    // According to the test's name, the 0.1 given here makes a hop short enough that it scores
    // nothing. No popup appears, and the flip count survives the landing.
    rig.put_in_air(flat_ground_y - 1, 0.1f);
    rig.player->set_angle(1.5f);
    rig.player->vy = 100;
    forward_flips = 2;
    rig.frame(20);
    EXPECT_FALSE(rig.player->airborne);
    EXPECT_EQ(score, 0);
    EXPECT_TRUE(score_popups.empty());
    EXPECT_EQ(rig.player->state, PlayerState::Running);
    EXPECT_EQ(forward_flips, 2);
}

TEST(PlayerLanding, GoodLandingWithFlipsShowsTheBonusAndScoresOnlyTheLanding)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(flat_ground_y - 1);
    rig.player->vy = 100;
    forward_flips = 2;
    backward_flips = 1;
    rig.frame(20);
    ASSERT_EQ(score_popups.size(), 2u);
    // Two forward flips and one backward flip make a bonus popup of 170. It is shown first and 150
    // px above the pimber, 20 px higher than the landing popup, but only the landing's 200 goes
    // into the score.
    EXPECT_EQ(score_popups[0].points, 170);
    EXPECT_EQ(score_popups[0].colour, Colour::dark_green);
    EXPECT_NEAR(score_popups[0].y, flat_ground_y - 150, 2.5f);
    EXPECT_EQ(score_popups[1].points, 200);
    EXPECT_EQ(score, 200);
    EXPECT_EQ(forward_flips, 0);
    EXPECT_EQ(backward_flips, 0);
}

TEST(PlayerLanding, BadLandingWithFlipsShowsTheBonusNegated)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(flat_ground_y - 1);
    rig.player->set_angle(2.0f);
    rig.player->vy = 100;
    forward_flips = 2;
    backward_flips = 1;
    rig.frame(20);
    ASSERT_EQ(score_popups.size(), 1u);
    // A bad landing shows the flip bonus as −170 in red, and no separate −50. The score is
    // unchanged, and both flip counts are reset.
    EXPECT_EQ(score_popups[0].points, -170);
    EXPECT_EQ(score_popups[0].colour, Colour::red);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(forward_flips, 0);
    EXPECT_EQ(backward_flips, 0);
}

TEST(PlayerLanding, LandingOnGroundFallingSteeplyAddsToTheTrail)
{
    // The far side of the crest falls at about 0.37 rad.
    PlayerRig rig(terrain::crest(2.0f, 1.5f, 0.25f));
    while (rig.world->surface_at(215).slope < 0.3f && rig.play_ms < 6000) rig.frame(20);
    const float slope = rig.world->surface_at(215).slope;
    ASSERT_GT(slope, 0.3f);
    rig.player->trail_level = 1;
    rig.put_in_air(rig.player->y - 1);
    rig.player->set_angle(slope);
    rig.player->vy = 400;
    rig.frame(20);
    EXPECT_EQ(score, 200);
    // A good landing on ground falling this steeply raises the trail from 1 to 2.
    EXPECT_EQ(rig.player->trail_level, 2);
}

TEST(PlayerTumble, EndsWhenTheAnimationHasPlayedOnce)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(flat_ground_y - 1);
    rig.player->set_angle(1.2f);
    rig.player->vy = 100;
    // The tumble animation lasts 8 × 90 = 720 ms, and the landing frame uses 20 ms of it.
    rig.frame(20);  // the landing: 20 ms of the tumble's 8 × 90 ms
    ASSERT_EQ(rig.player->state, PlayerState::Tumbling);
    EXPECT_EQ(rig.player->current_sprite->get_current_frame(), 0);
    int frames = 0;
    while (rig.player->state == PlayerState::Tumbling && frames < 100) {
        rig.frame(20, {space});
        ++frames;
        if (rig.player->state == PlayerState::Tumbling) {
            // Space is held the whole time, yet the charge must stay 0 while tumbling.
            EXPECT_EQ(rig.player->charge, 0) << "no charging while tumbling";
        }
    }
    // Finished once more than 720 ms have played (after the 36th frame), switched in the next.
    EXPECT_EQ(frames, 37);
    EXPECT_EQ(rig.player->current_sprite, rig.player->running_sprite.get());
    // The running sprite keeps the tumble's last frame index, 7, instead of starting again at 0.
    EXPECT_EQ(rig.player->current_sprite->get_current_frame(), 7) << "the frame index carries over";
}

TEST(PlayerFlip, BackwardDoubleTapFlipsAndCountsHalfTurns)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    // Starting at y −4000 leaves enough fall time for six half turns before the ground is reached.
    rig.put_in_air(-4000);
    rig.double_tap({left}, {up}, 40, playing);
    ASSERT_EQ(rig.player->flip_dir, 1);
    EXPECT_TRUE(rig.player->flipping);
    EXPECT_EQ(rig.player->state, PlayerState::Flipping);
    EXPECT_EQ(rig.player->current_sprite, rig.player->gliding_sprite.get());
    const float start = rig.player->flip_start_angle;
    const float air_time = rig.player->air_time;

    // Half turns of 3.14 rad → flips counted: 1 → 1, 2 → 2, 3 → 2 (a turn and a half), 4 → 3, 5 → 3, 6 → 4.
    const std::pair<int, int> counts[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}};
    for (auto [half_turns, expected] : counts) {
        float y_before = 0;
        // A backward flip lowers the angle. The loop runs frames until the angle is more than
        // half_turns × 3.14 rad below where the flip started.
        while (rig.player->angle - start > -3.14f * half_turns) {
            y_before = rig.player->y;
            rig.frame(20);
        }
        EXPECT_EQ(backward_flips, expected) << half_turns << " half turns";
        EXPECT_EQ(forward_flips, 0);
        // Where the pimber was when the count was written, before this frame's fall.
        EXPECT_EQ(flip_text_pos.x, 215);
        // flip_text_pos must hold the position from before the last frame's fall, exactly
        // y_before.
        EXPECT_EQ(flip_text_pos.y, y_before);
    }
    // Air time stays where the flip left it for all six half turns.
    EXPECT_EQ(rig.player->air_time, air_time) << "time spent flipping is not air time";
    ASSERT_TRUE(rig.player->airborne);
}

TEST(PlayerFlip, ForwardDoubleTapFlipsNoseDown)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(-2000);
    rig.double_tap({right}, {down}, 40, playing);
    ASSERT_EQ(rig.player->flip_dir, 2);
    const float start = rig.player->angle;
    rig.frame(20);
    // A forward flip raises the angle, which turns the nose down.
    EXPECT_GT(rig.player->angle, start);
    while (rig.player->angle - rig.player->flip_start_angle < 3.14f) rig.frame(20);
    EXPECT_EQ(forward_flips, 1);
    EXPECT_EQ(backward_flips, 0);
}

TEST(PlayerFlip, TapTimingDecidesStartStopAndTies)
{
    struct Case {
        const char* what;
        int gap_ms;         // between the two taps
        // The keys are the key_code values used as ints.
        int first, second;  // keys tapped (second may be both groups)
        bool both_second;   // second tap: left and right together, each a double tap
        int expected_dir;
    };
    const Case cases[] = {
        {"double tap within 200 ms", 200, left, up, false, 1},
        {"201 ms is too slow", 201, left, left, false, 0},
        {"forward double tap", 150, down, right, false, 2},
        {"both groups double-tapped: right/down wins", 100, left, left, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerRig rig(terrain::flat());
        rig.settle();
        rig.put_in_air(-2000);
        if (c.both_second) {
            // Pressing left and right together twice counts as a double tap for both groups. The
            // right/down flip (direction 2) wins.
            rig.double_tap({left, right}, {left, right}, c.gap_ms);
        } else {
            rig.double_tap({c.first}, {c.second}, c.gap_ms);
        }
        EXPECT_EQ(rig.player->flip_dir, c.expected_dir);
        EXPECT_EQ(rig.player->flipping, c.expected_dir != 0);
    }
}

TEST(PlayerFlip, SingleTapStopsARunningFlip)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(-2000);
    rig.double_tap({left}, {left}, 40, playing);
    ASSERT_TRUE(rig.player->flipping);
    rig.frames(20, 20);
    // One tap of the other group, right, ends the backward flip; the state drops back to Gliding.
    rig.frame(20, {right});
    EXPECT_EQ(rig.player->flip_dir, 0);
    EXPECT_FALSE(rig.player->flipping);
    EXPECT_EQ(rig.player->state, PlayerState::Gliding);
}

TEST(PlayerFlip, NothingIsRecordedOnTheGround)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.double_tap({left}, {left}, 40, playing);
    EXPECT_EQ(rig.player->flip_dir, 0);
    // On the ground even the left tap's time is not recorded; it stays 0.
    EXPECT_EQ(last_left_tap_ms, 0);
}

TEST(PlayerAir, LevelNoseFeelsOnlyGravityAndNoseUpLifts)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(100);
    rig.frame(20);
    const float dt = rig.frame_time.dt;
    // With a level nose, the only change in vy is gravity at 75 px/s², which is 1.5 px/s in a 20
    // ms frame.
    EXPECT_NEAR(rig.player->vy, 75 * dt, 1e-5);

    // Nose up beyond 30°: the lift factor stays at 0.9, 45 px/s² upward.
    rig.player->vy = 0;
    rig.player->set_angle(-1.0f);
    rig.frame(20);
    // The lift factor grows with the nose-up angle until 30°, where it is 0.9. At 50 px/s² per
    // unit, that makes 45 px/s² upward.
    EXPECT_NEAR(rig.player->vy, -45 * dt + 75 * dt, 1e-4);

    // Nose straight down: −10, 500 px/s² downward.
    rig.player->vy = 0;
    rig.player->set_angle(2.0f);
    rig.frame(20);
    EXPECT_NEAR(rig.player->vy, 500 * dt + 75 * dt, 1e-3);
}

TEST(PlayerAir, ArrowsTurnAndTheAngleWraps)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(-2000);
    rig.player->set_angle(3.1f);
    // Turning runs at 0.8 rad/s, so 10 frames (0.2 s) add 0.16 rad. 3.1 + 0.16 = 3.26 is past π,
    // so the angle wraps to 3.26 − 2π ≈ −3.02.
    rig.frames(10, 20, {right});
    const float pi = 3.1415927f;
    EXPECT_NEAR(rig.player->angle, 3.1f + 0.8f * 0.2f - 2 * pi, 1e-4);
    const float turned = rig.player->angle;
    rig.frames(10, 20, {left, right});
    EXPECT_NEAR(rig.player->angle, turned, 1e-5) << "both groups held cancel";
    // The sprite still reports about 3.26 rad, so 2π is taken off before comparing.
    EXPECT_NEAR(rig.player->current_sprite->get_angle().to_radians() - 2 * pi, turned, 1e-3);
}

TEST(PlayerFly, SpaceTapsExactly200MsApartStartFlyingOnCalmGround)
{
    const std::pair<int, bool> cases[] = {{200, true}, {201, false}, {50, true}};
    for (auto [gap, flies] : cases) {
        SCOPED_TRACE(gap);
        PlayerRig rig(terrain::flat());
        rig.settle();
        ASSERT_TRUE(rig.world->points[rig.world->current_index].calm);
        // Two space taps exactly 200 ms apart start flying, and so does a 50 ms gap; 201 ms does
        // not.
        rig.double_tap({space}, {space}, gap);
        EXPECT_EQ(rig.player->flying, flies);
    }
}

TEST(PlayerFly, APressThatStartsNothingBeginsTheNextDoubleTap)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.double_tap({space}, {space}, 201);
    ASSERT_FALSE(rig.player->flying);
    rig.paused_frame(100);
    // The second space press that was too late now pairs with this press, and together they start
    // flying.
    rig.paused_frame(100, {space});
    EXPECT_TRUE(rig.player->flying);
}

TEST(PlayerFly, RoughGroundDoesNotLetItFly)
{
    PlayerRig rig(terrain::calm_then_rough(0));
    rig.settle();
    // The rough terrain is set up so that the ground under the pimber is not calm right after
    // settling. The same double tap that works on flat ground does nothing here.
    ASSERT_FALSE(rig.world->points[rig.world->current_index].calm);
    rig.double_tap({space}, {space}, 100);
    EXPECT_FALSE(rig.player->flying);
}

TEST(PlayerFly, DoubleTapInTheAirFliesAndClearsTheJump)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.put_in_air(300);
    rig.double_tap({left}, {left}, 40, playing);
    ASSERT_TRUE(rig.player->flipping);
    rig.double_tap({space}, {space}, 40, playing);
    EXPECT_TRUE(rig.player->flying);
    // Flying clears the jump: the pimber is no longer airborne, the flip is stopped and its
    // direction reset.
    EXPECT_FALSE(rig.player->airborne);
    EXPECT_FALSE(rig.player->flipping);
    EXPECT_EQ(rig.player->flip_dir, 0);
    EXPECT_EQ(rig.player->state, PlayerState::Gliding);
}

TEST(PlayerFly, FliesWithoutGravityOrGround)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    rig.double_tap({space}, {space}, 100);
    ASSERT_TRUE(rig.player->flying);
    rig.frames(25, 20, {down});
    // Holding down for 25 frames (0.5 s) at 0.8 rad/s tilts the nose to 0.4 rad.
    EXPECT_NEAR(rig.player->angle, 0.4f, 1e-4);
    // Flying moves at 500 px/s along the nose. vy = 500 × sin(0.4) ≈ 195 px/s, or about 3.9 px per
    // 20 ms frame, with no gravity added.
    EXPECT_NEAR(rig.player->vy, 500 * std::sin(rig.player->angle), 1e-3);
    const float y = rig.player->y;
    rig.frame(20);
    EXPECT_NEAR(rig.player->y, y + 500 * std::sin(0.4f) * rig.frame_time.dt, 1e-3) << "no gravity";
    rig.frames(200, 20);
    EXPECT_GT(rig.player->y, flat_ground_y + 100) << "nothing stops it below the ground line";
    EXPECT_TRUE(rig.player->flying);
    EXPECT_FALSE(rig.player->airborne);
    EXPECT_EQ(rig.player->state, PlayerState::Gliding);
}

TEST(PlayerFly, EndsOverRoughGroundAndFallsFromItsFlyingSpeed)
{
    // Calm windows of 1000 points until about 10 s of terrain; the third window holds rough hills.
    PlayerRig rig(terrain::calm_then_rough(10.5f));
    while (rig.play_ms < 5000) rig.frame(20);
    rig.double_tap({space}, {space}, 100);
    ASSERT_TRUE(rig.player->flying);
    // Five frames of up make the angle −0.08 rad, so the pimber climbs at 500 × sin(−0.08) ≈ −40
    // px/s.
    rig.frames(5, 20, {up});  // a little nose-up: it climbs slowly
    const float angle = rig.player->angle;
    ASSERT_LT(angle, 0);
    float vy_flying = 0;
    while (rig.player->flying && rig.play_ms < 20000) {
        vy_flying = rig.player->vy;
        rig.frame(20);
    }
    ASSERT_FALSE(rig.player->flying);
    EXPECT_FALSE(rig.world->points[rig.world->current_index].calm);
    EXPECT_TRUE(rig.player->airborne);
    EXPECT_EQ(rig.player->state, PlayerState::Gliding);
    EXPECT_FLOAT_EQ(vy_flying, 500 * std::sin(angle));
    const float dt = rig.frame_time.dt;
    // The lift factor reaches 0.9 at −π/6 and is proportional below that. At −0.08 rad it is about
    // 0.1375, which is about 6.9 px/s² upward at 50 px/s² per unit.
    const float lift = 0.9f * angle / (-3.1415927f / 6);
    // When flying ends, the flying vy carries over into the glide. One frame of lift and gravity
    // is then added to it.
    EXPECT_NEAR(rig.player->vy, vy_flying - lift * 50 * dt + 75 * dt, 1e-3);
}

struct GlassCase {
    PlayerState state;
    int points;
    PlayerState after;
};

TEST(PlayerGlass, HitRuleByState)
{
    // Boosting scores +100, gliding and flipping score +200. Running or tumbling costs 100 and
    // leads to a new tumble.
    const GlassCase cases[] = {
        {PlayerState::Boosting, 100, PlayerState::Boosting},  {PlayerState::Gliding, 200, PlayerState::Gliding},
        {PlayerState::Flipping, 200, PlayerState::Flipping},  {PlayerState::Running, -100, PlayerState::Tumbling},
        {PlayerState::Tumbling, -100, PlayerState::Tumbling},
    };
    for (const GlassCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        PlayerRig rig(terrain::flat());
        rig.settle();
        Player& p = *rig.player;
        if (c.state == PlayerState::Tumbling) {
            // The tumble sprite is advanced by 500 ms first, so the test can show that a hit
            // restarts it at frame 0.
            p.current_sprite = p.tumbling_sprite.get();
            p.current_sprite->update(500);
        }
        p.state = c.state;
        p.y = 400;
        p.charge = 4;
        p.boosting = true;
        p.airborne = c.state == PlayerState::Gliding;
        p.trail_level = 1;
        score = 1000;
        p.on_glass_hit();
        EXPECT_EQ(score, 1000 + c.points);
        ASSERT_EQ(score_popups.size(), 1u);
        EXPECT_EQ(score_popups.front().x, 215);
        // The popup appears 150 px above the pimber's y of 400.
        EXPECT_EQ(score_popups.front().y, 250);
        EXPECT_EQ(score_popups.front().points, c.points);
        EXPECT_EQ(score_popups.front().colour, c.points > 0 ? Colour::dark_green : Colour::red);
        EXPECT_EQ(score_popups.front().colour.a, 1);
        EXPECT_EQ(p.state, c.after);
        // None of the hit rules changes the charge, the boost or whether the pimber is airborne.
        EXPECT_EQ(p.charge, 4);
        EXPECT_TRUE(p.boosting);
        EXPECT_EQ(p.airborne, c.state == PlayerState::Gliding);
        if (c.points < 0) {
            EXPECT_EQ(p.current_sprite, p.tumbling_sprite.get());
            EXPECT_EQ(p.current_sprite->get_current_frame(), 0) << "the tumble starts afresh";
            EXPECT_FALSE(p.current_sprite->is_finished());
            EXPECT_EQ(p.trail_level, 0);
        } else {
            EXPECT_EQ(p.trail_level, 1);
        }
    }
}

TEST(PlayerGlass, AirborneTumblerLeavesTheTumbleAtOnce)
{
    PlayerRig rig(terrain::flat());
    rig.settle();
    // A glass hit while running on the ground starts a tumble. Once the pimber is put in the air,
    // the next frame ends the tumble and switches to Gliding.
    rig.player->on_glass_hit();
    ASSERT_EQ(rig.player->state, PlayerState::Tumbling);
    rig.put_in_air(300);
    rig.frame(20);
    EXPECT_EQ(rig.player->state, PlayerState::Gliding);
}

}  // namespace
