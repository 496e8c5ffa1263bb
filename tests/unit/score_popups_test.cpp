// The score pop-ups: what the flip bonus pushes, how pop-ups age and when they leave, and the combo text.
#include <gtest/gtest.h>

#include "player/score.h"
#include "player/score_hud.h"
#include "shell/common/frame_time.h"
#include "support/player_rig.h"
#include "support/program_state.h"

namespace {

// Pop-ups and flip counts are shared state, so each test is bracketed by a reset.
class ScorePopups : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// pushes says whether a pop-up is expected at all; points is the value it should carry.
struct BonusCase {
    int forward, backward;
    bool landed_ok;
    bool pushes;
    int points;
};

TEST_F(ScorePopups, FlipBonusByFlipsAndLanding)
{
    // Each forward flip is worth 60 and each backward flip 50, so 2 forward and 1 backward give
    // 170, and a bad landing turns the sum negative; no flips with a good landing push nothing,
    // and no flips with a bad landing push -50.
    const BonusCase cases[] = {
        {2, 1, true, true, 170}, {2, 1, false, true, -170}, {1, 0, true, true, 60},   {0, 3, true, true, 150},
        {0, 0, true, false, 0},  {0, 0, false, true, -50},  {0, 1, false, true, -50},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.forward << " forward, " << c.backward << " backward, ok " << c.landed_ok);
        // Resetting inside the loop keeps the previous case's pop-up out of this case's size
        // check.
        reset_program_state();
        forward_flips = c.forward;
        backward_flips = c.backward;
        score = 40;
        show_flip_bonus(c.landed_ok, 215, 500);
        EXPECT_EQ(score, 40) << "the bonus is shown, never scored";
        EXPECT_EQ(forward_flips, 0);
        EXPECT_EQ(backward_flips, 0);
        ASSERT_EQ(score_popups.size(), c.pushes ? 1u : 0u);
        if (!c.pushes) continue;
        const ScorePopup& popup = score_popups.front();
        EXPECT_EQ(popup.x, 215);
        // The pop-up is placed 150 px above the y it was given, so 500 becomes 350.
        EXPECT_EQ(popup.y, 350);
        EXPECT_EQ(popup.points, c.points);
        EXPECT_EQ(popup.colour, c.points >= 0 ? Colour::dark_green : Colour::red);
    }
}

TEST_F(ScorePopups, NewestStandsInFront)
{
    score_popups.push_front({215, 400, 200, Colour::dark_green});
    forward_flips = 1;
    show_flip_bonus(true, 215, 500);
    ASSERT_EQ(score_popups.size(), 2u);
    // The bonus pop-up is pushed at the front, so the one already there moves to the back.
    EXPECT_EQ(score_popups.front().points, 60);
    EXPECT_EQ(score_popups.back().points, 200);
}

TEST_F(ScorePopups, RiseAndFadeWithSongTime)
{
    score_popups.push_front({215, 400, 200, Colour::dark_green});
    // A step of 0.25 s raises the pop-up 5 px (20 px/s, 400 → 395) and lowers its alpha by 0.25;
    // only alpha changes, and green stays as it was.
    update_score_popups(FrameTime{1.0f, 0.25f});
    ASSERT_EQ(score_popups.size(), 1u);
    EXPECT_FLOAT_EQ(score_popups.front().y, 395);
    EXPECT_FLOAT_EQ(score_popups.front().colour.a, 0.75f);
    EXPECT_EQ(score_popups.front().colour.g, Colour::dark_green.g);

    // Paused: dt 0, nothing moves.
    for (int i = 0; i < 10; ++i) update_score_popups(FrameTime{1.0f, 0.0f});
    EXPECT_FLOAT_EQ(score_popups.front().y, 395);
    EXPECT_FLOAT_EQ(score_popups.front().colour.a, 0.75f);

    // The rest of its second of life: gone in the frame its alpha reaches 0.
    update_score_popups(FrameTime{1.5f, 0.5f});
    ASSERT_EQ(score_popups.size(), 1u);
    update_score_popups(FrameTime{1.75f, 0.25f});
    EXPECT_TRUE(score_popups.empty());
}

TEST_F(ScorePopups, ASeekForwardExpiresEveryPopupInOneFrame)
{
    // Five pop-ups with points 0, 100, 200, 300 and 400, each a pixel higher than the one before.
    for (int i = 0; i < 5; ++i) score_popups.push_front({215, 400.0f - i, 100 * i, Colour::dark_green});
    update_score_popups(FrameTime{0.1f, 0.1f});
    ASSERT_EQ(score_popups.size(), 5u);
    // A 10 s step goes far past the one-second life, so all five go in a single update.
    update_score_popups(FrameTime{10.1f, 10.0f});
    EXPECT_TRUE(score_popups.empty());
}

TEST_F(ScorePopups, OnlyTheExpiredRunAtTheBackLeaves)
{
    score_popups.push_front({215, 400, 1, Colour::dark_green});
    // The first pop-up ages 0.6 s (alpha 0.4) before the other two are pushed; the next 0.4 s step
    // takes it to 0 and leaves the two newer ones at 0.6.
    update_score_popups(FrameTime{0.6f, 0.6f});
    score_popups.push_front({215, 400, 2, Colour::dark_green});
    score_popups.push_front({215, 400, 3, Colour::red});
    update_score_popups(FrameTime{1.0f, 0.4f});
    ASSERT_EQ(score_popups.size(), 2u) << "the oldest reached 0 and left";
    EXPECT_EQ(score_popups.back().points, 2);
    EXPECT_FLOAT_EQ(score_popups.back().colour.a, 0.6f);
    // Both were pushed together and aged by the same steps, so their alphas match exactly, not
    // just nearly.
    EXPECT_EQ(score_popups.back().colour.a, score_popups.front().colour.a);
}

TEST_F(ScorePopups, TwoPushedInOneFrameExpireTogether)
{
    score_popups.push_front({215, 400, 200, Colour::dark_green});
    score_popups.push_front({215, 380, 170, Colour::dark_green});
    int frames = 0;
    // The loop ends when the size is no longer 2, capped at 100 frames; ending empty rather than
    // at 1 shows both left in the same update.
    while (score_popups.size() == 2 && frames < 100) {
        update_score_popups(FrameTime{0, 1.0f / 60});
        ++frames;
    }
    EXPECT_TRUE(score_popups.empty());
    // Sixty steps of 1/60 s do not add up to exactly 1 in float, so the frame count may be off by
    // one.
    EXPECT_NEAR(frames, 60, 1);
}

// Forward flips come first; a count above one adds " x n", " + " joins the two parts, and no flips
// give an empty string.
TEST(ScoreComboText, ForwardFirstCountsAboveOne)
{
    const struct {
        int forward, backward;
        const char* text;
    } cases[] = {
        {0, 0, ""},        {1, 0, "60"},          {0, 3, "50 x 3"},
        {1, 1, "60 + 50"}, {2, 1, "60 x 2 + 50"}, {3, 4, "60 x 3 + 50 x 4"},
        {0, 1, "50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flip_combo_text(c.forward, c.backward), c.text) << c.forward << "/" << c.backward;
}

}  // namespace
