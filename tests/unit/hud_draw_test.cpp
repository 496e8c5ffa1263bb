// The HUD drawn over a song: end marks, the light-blue progress bar, the word image, and the
// F10 texts, compared pixel for pixel with a frame made of the same parts.
#include <gtest/gtest.h>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/font.h"
#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/screen_size.h"
#include "platform/sound_headless.h"
#include "shell/common/data_path.h"
#include "shell/common/dev_settings.h"
#include "shell/hud.h"
#include "support/menu_test_support.h"
#include "support/program_state.h"
#include "support/test_pictures.h"

namespace {

const Colour light_blue{0, 0.8f, 1, 1};

// The HUD reads the song's length once, so every test here plays the same 200.4 s song.
class Hud : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One offscreen context is shared by every test in the suite and is reached through the
        // static members, so helpers and lambdas can draw without a fixture instance.
        gc = new GraphicContext(GraphicContext::offscreen());
        // The sound is shared by every test, so any test that changes its speed must put it back
        // before it ends.
        sound = make_headless_sound_of_length(200400, 8000, true).release();
    }

    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    static PixelBuffer hud_at(std::uint32_t position_ms)
    {
        sound->set_play_position(position_ms);
        // The HUD reads the position from the sound, so this checks that the headless sound hands
        // back exactly the millisecond that was set.
        EXPECT_EQ(sound->get_play_position(), position_ms);
        // Both this frame and the one from expected() start from the same ghost-white clear, so
        // every differing pixel comes from the drawing alone.
        gc->clear(Colour::ghost_white);
        draw_hud(sound, *gc);
        return gc->read_pixels();
    }

    // The frame the HUD should give: its parts drawn in its order, with the texts as expected.
    static PixelBuffer expected(float bar_right, const std::string& time_text, const std::string& speed_text,
                                const std::string& span_text)
    {
        const Font font(*gc, "Tahoma", 20);
        const Image word(*gc, data_path("text/word_time.png"));
        gc->clear(Colour::ghost_white);
        // An empty string skips the text entirely, which is how the frame without F10 is built.
        if (!time_text.empty()) font.draw_text(*gc, 900, 20, time_text, Colour::black);
        draw::line(*gc, 400, 5, 400, 25, light_blue);
        draw::line(*gc, 1000, 5, 1000, 25, light_blue);
        // The bar fills rows 10 to 20 from column 400 to bar_right; at the start bar_right is 400,
        // so nothing is filled and only the marks show.
        draw::fill(*gc, 400, 10, bar_right, 20, light_blue);
        word.draw(*gc, 320, 5);
        if (!speed_text.empty()) font.draw_text(*gc, 650, 20, speed_text, Colour::black);
        if (!span_text.empty()) font.draw_text(*gc, 790, 20, span_text, Colour::black);
        return gc->read_pixels();
    }

    static int differing(const PixelBuffer& a, const PixelBuffer& b)
    {
        return pixels_differing(a, b, 0, 0, screen_width, screen_height);
    }

    static void save_screenshot(const char* name) { test_pictures::keep(*gc, name); }

    static GraphicContext* gc;
    static Sound* sound;
};

GraphicContext* Hud::gc = nullptr;
Sound* Hud::sound = nullptr;

TEST_F(Hud, AtTheStartOnlyTheMarksAndTheWordShow)
{
    const PixelBuffer start = hud_at(0);
    save_screenshot("hud_start.png");
    // The position is 0, so expected() is given 400 as the bar's right edge: an empty bar.
    EXPECT_EQ(differing(start, expected(400, "", "", "")), 0);
    const PixelBuffer bare = [] {
        gc->clear(Colour::ghost_white);
        return gc->read_pixels();
    }();
    // Between the marks the bar row is empty.
    EXPECT_EQ(pixels_differing(start, bare, 401, 5, 1000, 26), 0);
    // Each end mark is a 21-row line in a single column, so more than 15 of those pixels must
    // differ from the bare frame.
    EXPECT_GT(pixels_differing(start, bare, 400, 5, 401, 26), 15);
    EXPECT_GT(pixels_differing(start, bare, 1000, 5, 1001, 26), 15);
    EXPECT_GT(pixels_differing(start, bare, 320, 5, 390, 29), 0);
}

TEST_F(Hud, HalfwayThroughTheBarReachesSevenHundred)
{
    const PixelBuffer half = hud_at(100000);
    // 400 + 600 × 100 / 200 = 700. The expected frames scale by the 200 whole seconds of the 200.4
    // s song.
    EXPECT_EQ(differing(half, expected(700, "", "", "")), 0);
    // Column 699 is the bar's last; 700 is background like the rest of the row.
    EXPECT_EQ(half.rgba_at(699, 15), half.rgba_at(400, 15));
    EXPECT_EQ(half.rgba_at(700, 15), half.rgba_at(800, 15));
    EXPECT_NE(half.rgba_at(699, 15), half.rgba_at(700, 15));
    // Rows 10 to 19 only.
    EXPECT_EQ(half.rgba_at(550, 9), half.rgba_at(800, 15));
    EXPECT_EQ(half.rgba_at(550, 20), half.rgba_at(800, 15));
    EXPECT_NE(half.rgba_at(550, 10), half.rgba_at(800, 15));
    EXPECT_NE(half.rgba_at(550, 19), half.rgba_at(800, 15));
}

TEST_F(Hud, BarFollowsThePositionInFractionsOfASecond)
{
    const PixelBuffer frame = hud_at(150300);
    // 400 + 600 × 150.3 / 200 ≈ 850.9, which is checked against the bar for 150.0 s at 850 on the
    // next line.
    EXPECT_EQ(differing(frame, expected(400 + 600 * 150.3f / 200, "", "", "")), 0);
    EXPECT_NE(differing(frame, expected(400 + 600 * 150.0f / 200, "", "", "")), 0);
}

TEST_F(Hud, DebugTextsReadAsQuoted)
{
    show_debug_text = true;
    const PixelBuffer frame = hud_at(75600);
    save_screenshot("hud_debug_text.png");
    const float bar = 400 + 600 * 75.6f / 200;
    EXPECT_EQ(differing(frame, expected(bar, "Time: 75/200", "Speed: 1", "Vis Secs: 4")), 0);
    // The comparison sees a wrong figure.
    EXPECT_GT(differing(frame, expected(bar, "Time: 76/200", "Speed: 1", "Vis Secs: 4")), 0);
    // A whole span is written as "4", without a decimal part.
    EXPECT_GT(differing(frame, expected(bar, "Time: 75/200", "Speed: 1", "Vis Secs: 4.0")), 0);
}

TEST_F(Hud, DebugTextsFollowSpeedAndSpan)
{
    show_debug_text = true;
    visible_seconds = 3.5f;
    sound->set_playback_speed(0.5f);
    const PixelBuffer frame = hud_at(12000);
    // The speed is reset right after drawing, so the shared sound plays at 1 in later tests even
    // if the comparison below fails.
    sound->set_playback_speed(1.0f);
    EXPECT_EQ(differing(frame, expected(400 + 600 * 12.0f / 200, "Time: 12/200", "Speed: 0.5", "Vis Secs: 3.5")), 0);
}

TEST_F(Hud, WithoutF10NoTextIsDrawn)
{
    const PixelBuffer frame = hud_at(75600);
    EXPECT_EQ(differing(frame, expected(400 + 600 * 75.6f / 200, "", "", "")), 0);
    // The region covers where all three texts would start, at 650, 790 and 900.
    EXPECT_EQ(dark_pixels(frame, 640, 0, 1000, 40), 0);
}

TEST_F(Hud, AfterTheWholeSecondsTheBarRunsPastTheEndMark)
{
    const PixelBuffer frame = hud_at(200400);
    // 400 + 600 × 200.4 / 200 ≈ 1001.2, one column past the end mark at 1000.
    EXPECT_EQ(differing(frame, expected(400 + 600 * 200.4f / 200, "", "", "")), 0);
}

}  // namespace
