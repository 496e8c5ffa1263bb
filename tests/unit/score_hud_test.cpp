// The score display on an offscreen picture: score colour, the stored best only when above 0, pop-ups.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/graphic_context.h"
#include "player/score.h"
#include "player/score_hud.h"
#include "shell/common/frame_time.h"
#include "support/offscreen_pictures.h"
#include "support/program_state.h"
#include "support/test_pictures.h"

namespace {

// Counts the pixels in the half-open box from (x1, y1) up to but not including (x2, y2) whose
// colour passes the test, reading each one back from the picture; the box 800..1024 × 690..768,
// for example, checks 224 × 78 pixels.
int count_in(const GraphicContext& gc, int x1, int y1, int x2, int y2, bool (*test)(std::uint32_t))
{
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (test(gc.read_pixel(x, y))) ++n;
    return n;
}

// r, g and b take the top three bytes of a pixel as red, green and blue; the low byte is read by
// none of them.
std::uint8_t r(std::uint32_t c) { return std::uint8_t(c >> 24); }
std::uint8_t g(std::uint32_t c) { return std::uint8_t(c >> 16); }
std::uint8_t b(std::uint32_t c) { return std::uint8_t(c >> 8); }
// Setting the low byte to 0xff before comparing makes any value there match, so only the top three
// bytes decide whether a pixel differs from the cleared colour.
bool not_background(std::uint32_t c) { return (c | 0xff) != 0xf8f8ffff; }
bool reddish(std::uint32_t c) { return r(c) > 150 && g(c) < 120 && b(c) < 120; }
// Green must beat both red and blue by more than 30, so greys and yellows do not count as green.
bool greenish(std::uint32_t c) { return g(c) > r(c) + 30 && g(c) > b(c) + 30; }
bool dark(std::uint32_t c) { return r(c) < 90 && g(c) < 90 && b(c) < 90; }

// Score, high score, flip counts and pop-ups are program-wide state, so each test starts and ends
// with a reset to keep one test's values out of the next.
class ScoreHud : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
    // Clearing before each draw means a second draw shows only what the current state draws, not
    // what an earlier draw left behind.
    void draw()
    {
        gc.clear(Colour::ghost_white);
        draw_score_hud(gc);
    }
    GraphicContext gc = GraphicContext::offscreen();
};

TEST_F(ScoreHud, StoredBestAppearsOnlyAboveZero)
{
    score = 120;
    draw();
    // Before high_score is set, the whole bottom-right corner must stay blank; the 120 on the
    // score must not show there.
    EXPECT_EQ(count_in(gc, 800, 690, 1024, 768, not_background), 0);
    high_score = 5000;
    draw();
    EXPECT_GT(count_in(gc, 825, 705, 950, 740, not_background), 20) << "the high-score word";
    EXPECT_GT(count_in(gc, 955, 712, 1024, 740, dark), 10) << "the number, in black";
    // The box for the number must hold dark pixels but no green ones, so the stored best is not
    // drawn in the score's colour.
    EXPECT_EQ(count_in(gc, 955, 712, 1024, 740, greenish), 0);
}

TEST_F(ScoreHud, ScoreIsGreenWhenNonNegativeAndRedBelowZero)
{
    score = 0;
    draw();
    // A score of exactly 0 counts as non-negative and is drawn green.
    EXPECT_GT(count_in(gc, 100, 2, 200, 26, greenish), 10);
    EXPECT_EQ(count_in(gc, 100, 2, 200, 26, reddish), 0);
    score = -300;
    draw();
    EXPECT_GT(count_in(gc, 100, 2, 200, 26, reddish), 10);
    EXPECT_EQ(count_in(gc, 100, 2, 200, 26, greenish), 0);
}

TEST_F(ScoreHud, PopupsAndTheComboTextAreDrawnWhereTheyStand)
{
    // Each pop-up is given as x, y, points and colour; its text is looked for from 18 px above its
    // y to 6 px below, so a pop-up at y 300 is checked in rows 282..306.
    score_popups.push_front({400, 300, 200, Colour::dark_green});
    score_popups.push_front({600, 300, -100, Colour::red});
    draw();
    EXPECT_GT(count_in(gc, 400, 282, 470, 306, greenish), 10);
    EXPECT_GT(count_in(gc, 600, 282, 670, 306, reddish), 10);

    // A faded pop-up draws fainter.
    const int strong = count_in(gc, 400, 282, 470, 306, greenish);
    score_popups.clear();
    // The same green at 0.2 alpha should leave fewer pixels that still pass the greenish test.
    score_popups.push_front({400, 300, 200, Colour{0, 100.0f / 255, 0, 0.2f}});
    draw();
    EXPECT_LT(count_in(gc, 400, 282, 470, 306, greenish), strong);

    score_popups.clear();
    forward_flips = 2;
    backward_flips = 1;
    flip_text_pos = {300, 500};
    draw();
    // With the flip position at y 500, the combo text stands at y 400 and is checked in rows
    // 382..406.
    EXPECT_GT(count_in(gc, 300, 382, 450, 406, greenish), 10) << "100 px above the flip position";
}

// A run in progress: every part of the display at once, the pop-ups risen by the frame's step.
TEST_F(ScoreHud, ARunInProgressShowsEveryPartAtOnce)
{
    score = 1450;
    high_score = 2300;
    forward_flips = 2;
    backward_flips = 1;
    flip_text_pos = {215, 420};
    score_popups.push_front({215, 468, 200, Colour::dark_green});
    score_popups.push_front({215, 448, 170, Colour::dark_green});
    score_popups.push_front({500, 300, -100, Colour::red});
    draw();
    const offscreen::PixelBox red_before = offscreen::box_where(gc, reddish);
    // A step of 0.3 s raises each pop-up 6 px (20 px/s) and takes its alpha from 1 to 0.7.
    update_score_popups(FrameTime{10.0f, 0.3f});
    draw();
    test_pictures::keep(gc, "score_hud.png");

    EXPECT_GT(count_in(gc, 100, 2, 200, 26, greenish), 10) << "the score, in green";
    EXPECT_GT(count_in(gc, 825, 705, 950, 740, not_background), 20) << "the high-score word";
    EXPECT_GT(count_in(gc, 955, 712, 1024, 740, dark), 10) << "the stored best, in black";
    // The flip position at y 420 puts the combo text at y 320, checked in rows 302..326.
    EXPECT_GT(count_in(gc, 215, 302, 365, 326, greenish), 10) << "the combo text, 100 px above the flips";
    // After the step, the two green pop-ups at y 468 and 448 stand at 462 and 442, both inside
    // rows 424..468.
    EXPECT_GT(count_in(gc, 215, 424, 285, 468, greenish), 20) << "the two green pop-ups";
    // The red pop-up is the only red, 20 px/s × 0.3 s higher and still red at 0.7 alpha (its
    // faintest edge pixels may fade out of the test).
    const offscreen::PixelBox red = offscreen::box_where(gc, reddish);
    ASSERT_FALSE(red_before.empty());
    ASSERT_FALSE(red.empty());
    EXPECT_GE(red.left, 500);
    EXPECT_NEAR(red.left, red_before.left, 1);
    EXPECT_NEAR(red.right, red_before.right, 1);
    EXPECT_NEAR(red.top, red_before.top - 6, 1);
    EXPECT_NEAR(red.bottom, red_before.bottom - 6, 1);
}

}  // namespace
