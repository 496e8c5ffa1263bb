// Text: the typeface found through fontconfig, the cell height, the first line's baseline at the
// given point, the line step between lines, and the colour's alpha fading the text.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/font.h"
#include "platform/graphic_context.h"
#include "support/offscreen_pictures.h"

namespace {

bool inked(std::uint32_t p) { return offscreen::red_of(p) < 160; }

// The fixture draws on a 300×200 offscreen context with a 20 px Tahoma font bound to it. Each
// helper clears to white before drawing, so a result never depends on what an earlier helper or
// test left on the picture.
class Text : public ::testing::Test {
protected:
    GraphicContext gc = GraphicContext::offscreen(300, 200);
    Font font{gc, "Tahoma", 20};

    // Draws text with its baseline point at (x, y) and returns the bounding box of the pixels that
    // inked() accepts; the box is empty when nothing dark enough was drawn.
    offscreen::PixelBox ink_of(const std::string& text, float x, float y, const Colour& colour = Colour::black)
    {
        gc.clear(Colour::white);
        font.draw_text(gc, x, y, text, colour);
        return offscreen::box_where(gc, inked);
    }
    // Returns the whole picture rather than a box, so two drawings can be compared pixel for pixel
    // with same_pixels.
    PixelBuffer picture_of(const std::string& text, float x, float y)
    {
        gc.clear(Colour::white);
        font.draw_text(gc, x, y, text, Colour::black);
        return gc.read_pixels();
    }
};

// Pictures of different sizes never match. Otherwise every RGBA value must be equal, so the tests
// using this expect anti-aliased edges to come out bit-identical for the same text and position.
bool same_pixels(const PixelBuffer& a, const PixelBuffer& b)
{
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgba_at(x, y) != b.rgba_at(x, y)) return false;
    return true;
}

TEST(FontFile, TypefaceResolvesToAnInstalledFont)
{
    const std::string file = find_font_file("Tahoma");
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(Text, CellHeightIsAboutTheRequestedHeight)
{
    // The cell height must be within 1 px of the size asked for, both here (20) and for the 40 px
    // font below.
    EXPECT_NEAR(font.get_cell_height(), 20, 1);
    EXPECT_GE(font.get_line_step(), font.get_cell_height() - 1);
    EXPECT_GT(font.get_ascent(), 10);
    EXPECT_LT(font.get_ascent(), 20);
    const Font big("Tahoma", 40);
    EXPECT_NEAR(big.get_cell_height(), 40, 1);
}

TEST_F(Text, FirstLineSitsOnTheBaseline)
{
    // A capital without a descender ends on the row just above the baseline.
    const auto h = ink_of("H", 50, 100);
    ASSERT_FALSE(h.empty());
    EXPECT_EQ(h.bottom, 100);
    // The top may rise no more than the ascent above the baseline, and must be above row 90, so
    // the glyph is at least 10 rows tall.
    EXPECT_GE(h.top, 100 - font.get_ascent());
    EXPECT_LT(h.top, 90);
    EXPECT_GE(h.left, 50);
    EXPECT_LE(h.left, 53);

    // A descender reaches below it.
    const auto g = ink_of("g", 50, 100);
    ASSERT_FALSE(g.empty());
    // Row 101 is the first row below the baseline, so the tail of the g must reach at least two
    // rows further down.
    EXPECT_GT(g.bottom, 101);

    // Moving the point moves the text by as much.
    const auto moved = ink_of("H", 80, 130);
    // The point moved by exactly (30, 30), so both differences must be exactly 30, with no
    // rounding drift.
    EXPECT_EQ(moved.left - h.left, 30);
    EXPECT_EQ(moved.bottom - h.bottom, 30);
}

TEST_F(Text, NewlinesStepDownByTheLineStep)
{
    const int step = font.get_line_step();
    ASSERT_GT(step, 0);
    // Draws "Hg" once per listed line index, each drawn as its own text. With a step of s, index 1
    // is drawn at y = 40 + s and index 2 at 40 + 2s.
    auto apart = [&](std::initializer_list<int> lines) {
        gc.clear(Colour::white);
        for (int line : lines) font.draw_text(gc, 20, float(40 + line * step), "Hg", Colour::black);
        return gc.read_pixels();
    };
    EXPECT_TRUE(same_pixels(picture_of("Hg\nHg", 20, 40), apart({0, 1})));
    EXPECT_TRUE(same_pixels(picture_of("Hg\n\nHg", 20, 40), apart({0, 2}))) << "an empty middle line counts";
    EXPECT_TRUE(same_pixels(picture_of("Hg\n", 20, 40), apart({0}))) << "a trailing newline adds nothing";
    EXPECT_TRUE(same_pixels(picture_of("\nHg", 20, 40), apart({1})));
}

TEST_F(Text, ColourAndItsAlphaTintTheText)
{
    gc.clear(Colour::white);
    font.draw_text(gc, 20, 60, "H", Colour::red);
    // Red text on white keeps the red channel high, so inked() would find nothing; a low green
    // channel marks the glyph instead.
    const auto red_box = offscreen::box_where(gc, [](std::uint32_t p) { return offscreen::green_of(p) < 100; });
    ASSERT_FALSE(red_box.empty());
    EXPECT_EQ(offscreen::count_where(gc, [](std::uint32_t p) { return offscreen::red_of(p) < 250; }), 0)
        << "red text leaves the red channel full";

    // Returns the lowest red value over the whole picture. With black text on white, opaque ink
    // gives near 0, alpha 0.5 gives about 255 × 0.5 ≈ 127, and alpha 0 leaves every pixel at 255.
    auto darkest = [&](const Colour& colour) {
        gc.clear(Colour::white);
        font.draw_text(gc, 20, 60, "H", colour);
        int lowest = 255;
        const PixelBuffer picture = gc.read_pixels();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                lowest = std::min<int>(lowest, offscreen::red_of(picture.rgba_at(x, y)));
        return lowest;
    };
    EXPECT_LT(darkest(Colour{0, 0, 0, 1}), 10);
    EXPECT_NEAR(darkest(Colour{0, 0, 0, 0.5f}), 127, 4);
    EXPECT_EQ(darkest(Colour{0, 0, 0, 0}), 255);
}

TEST_F(Text, ManyDifferentTextsStayCorrect)
{
    // More texts than the cache holds, then an early one again: still the right picture.
    const PixelBuffer first = picture_of("+100", 10, 50);
    // Draws "0", "7", "14" and so on up to "4193", 600 different strings in all, before "+100" is
    // drawn again.
    for (int i = 0; i < 600; ++i) {
        gc.clear(Colour::white);
        font.draw_text(gc, 10, 50, std::to_string(i * 7), Colour::black);
    }
    EXPECT_TRUE(same_pixels(picture_of("+100", 10, 50), first));
}

// Neither font here is given a context: the null font must draw nothing, and the copy must still
// draw after the original it came from has been destroyed.
TEST(FontHandle, EmptyAndCopiedFontsBehave)
{
    GraphicContext gc = GraphicContext::offscreen(50, 50);
    gc.clear(Colour::white);
    Font none;
    EXPECT_TRUE(none.is_null());
    none.draw_text(gc, 10, 30, "H", Colour::black);
    EXPECT_EQ(offscreen::count_where(gc, inked), 0);

    Font copy;
    {
        const Font original("Tahoma", 20);
        copy = original;
    }
    copy.draw_text(gc, 10, 30, "H", Colour::black);
    EXPECT_GT(offscreen::count_where(gc, inked), 10);
}

}  // namespace
