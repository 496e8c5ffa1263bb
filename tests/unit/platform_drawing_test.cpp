// Drawing on the offscreen context: fills, lines, boxes, images whole and in part, tinting and
// alpha blending, and textures that always show the picture they were made from.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/colour.h"
#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "support/offscreen_pictures.h"

namespace {

using offscreen::alpha_of;
using offscreen::blue_of;
using offscreen::green_of;
using offscreen::red_of;

// Pixels read back are packed as 0xRRGGBBAA, so this value is opaque pure red.
bool is_red(std::uint32_t p) { return p == 0xFF0000FFu; }

// Each named colour keeps its channels as byte / 255 floats with alpha 1. Clearing with it reads
// back exactly those bytes, red in the high byte and alpha in the low byte.
TEST(NamedColours, ExactChannels)
{
    struct Case {
        const char* name;
        Colour colour;
        int r, g, b;
    };
    const Case cases[] = {
        {"black", Colour::black, 0, 0, 0},         {"white", Colour::white, 255, 255, 255},
        {"red", Colour::red, 255, 0, 0},           {"blue", Colour::blue, 0, 0, 255},
        {"green", Colour::green, 0, 128, 0},       {"dark_green", Colour::dark_green, 0, 100, 0},
        {"purple", Colour::purple, 128, 0, 128},   {"orange", Colour::orange, 255, 165, 0},
        {"salmon", Colour::salmon, 250, 128, 114}, {"ghost_white", Colour::ghost_white, 248, 248, 255},
    };
    GraphicContext gc = GraphicContext::offscreen(4, 4);
    for (const Case& c : cases) {
        // The floats are compared for exact equality, so each channel must equal float(byte) /
        // 255.0f exactly.
        EXPECT_EQ(c.colour.r, float(c.r) / 255.0f) << c.name;
        EXPECT_EQ(c.colour.g, float(c.g) / 255.0f) << c.name;
        EXPECT_EQ(c.colour.b, float(c.b) / 255.0f) << c.name;
        EXPECT_EQ(c.colour.a, 1.0f) << c.name;
        gc.clear(c.colour);
        const std::uint32_t p = gc.read_pixel(1, 1);
        EXPECT_EQ(p, (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | 0xFFu)
            << c.name;
    }
}

TEST(Fill, WholeNumbersCoverUpToButNotIncludingTheFarEdges)
{
    struct Case {
        float x1, y1, x2, y2;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {10, 10, 20, 15, 10, 10, 20, 15},
        {400, 10, 401, 20, 400, 10, 401, 20},
        {0, 0, 1, 1, 0, 0, 1, 1},
        {20, 15, 10, 10, 10, 10, 20, 15},              // corners given the other way round
        {-5, -5, 3, 2, 0, 0, 3, 2},                    // clipped at the picture's edge
        {10.4f, 10.6f, 20.4f, 15.6f, 10, 11, 20, 16},  // pixel centres inside
    };
    GraphicContext gc = GraphicContext::offscreen(500, 40);
    for (const Case& c : cases) {
        gc.clear(Colour::black);
        draw::fill(gc, c.x1, c.y1, c.x2, c.y2, Colour::red);
        // box_where bounds the matching pixels with the right and bottom edges excluded. The count
        // check then shows that the box is filled solid, with no holes.
        const auto box = offscreen::box_where(gc, is_red);
        EXPECT_EQ(box.left, c.left) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(box.top, c.top) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(box.right, c.right) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(box.bottom, c.bottom) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(offscreen::count_where(gc, is_red), (c.right - c.left) * (c.bottom - c.top));
    }
    // No area, no pixels.
    gc.clear(Colour::black);
    // A rectangle with zero width or zero height paints nothing.
    draw::fill(gc, 10, 10, 10, 20, Colour::red);
    draw::fill(gc, 10, 10, 20, 10, Colour::red);
    EXPECT_EQ(offscreen::count_where(gc, is_red), 0);
}

TEST(Fill, ColourAlphaBlendsOverWhatIsThere)
{
    GraphicContext gc = GraphicContext::offscreen(8, 8);
    gc.clear(Colour::white);
    // Black at alpha 0.5 over white gives about 255 × 0.5, roughly 127, in each channel, and the
    // result stays opaque.
    draw::fill(gc, 0, 0, 8, 8, Colour{0, 0, 0, 0.5f});
    const std::uint32_t p = gc.read_pixel(3, 3);
    EXPECT_NEAR(red_of(p), 127, 2);
    EXPECT_NEAR(blue_of(p), 127, 2);
    EXPECT_EQ(alpha_of(p), 255);
}

TEST(Lines, RunBetweenTheGivenPoints)
{
    GraphicContext gc = GraphicContext::offscreen(64, 64);
    gc.clear(Colour::black);
    // The line runs from x 10 to x 30 on row 50, and the end pixel may or may not be painted, so
    // right is 30 or 31.
    draw::line(gc, 10, 50, 30, 50, Colour::red);
    auto box = offscreen::box_where(gc, is_red);
    EXPECT_EQ(box.top, 50);
    EXPECT_EQ(box.bottom, 51);
    EXPECT_EQ(box.left, 10);
    EXPECT_GE(box.right, 30);
    EXPECT_LE(box.right, 31);

    gc.clear(Colour::black);
    draw::line(gc, 5, 5, 5, 25, Colour::red);
    box = offscreen::box_where(gc, is_red);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 6);
    EXPECT_EQ(box.top, 5);
}

// Unlike a fill, a box outline paints both given corners: (20, 20) is red, while the middle and
// the column past the edge stay black.
TEST(Boxes, OutlineThroughTheFourCorners)
{
    GraphicContext gc = GraphicContext::offscreen(64, 64);
    gc.clear(Colour::black);
    draw::box(gc, 10, 10, 20, 20, Colour::red);
    for (auto [x, y] : {std::pair{10, 10}, {15, 10}, {20, 10}, {20, 15}, {20, 20}, {15, 20}, {10, 20}, {10, 15}})
        EXPECT_TRUE(is_red(gc.read_pixel(x, y))) << x << "," << y;
    EXPECT_FALSE(is_red(gc.read_pixel(15, 15)));
    EXPECT_FALSE(is_red(gc.read_pixel(21, 15)));

    // The glass-plane mark: a box one pixel across.
    gc.clear(Colour::black);
    // Corners one apart still leave a mark that starts at (30, 30) and is at most 2 by 2 pixels.
    draw::box(gc, 30, 30, 31, 31, Colour::blue);
    const auto box = offscreen::box_where(gc, [](std::uint32_t p) { return blue_of(p) == 255; });
    EXPECT_FALSE(box.empty());
    EXPECT_EQ(box.left, 30);
    EXPECT_EQ(box.top, 30);
    EXPECT_LE(box.right, 32);
    EXPECT_LE(box.bottom, 32);

    // A faded outline is not darker where its sides meet.
    gc.clear(Colour::black);
    // With alpha 0.5 a corner is blended only once, so it has the same red as the middle of a
    // side.
    draw::box(gc, 10, 10, 20, 20, Colour{1, 0, 0, 0.5f});
    EXPECT_EQ(red_of(gc.read_pixel(10, 10)), red_of(gc.read_pixel(15, 10)));
    EXPECT_EQ(red_of(gc.read_pixel(20, 20)), red_of(gc.read_pixel(20, 15)));
}

TEST(Images, DrawnWholeWithTheTopLeftAtThePoint)
{
    GraphicContext gc = GraphicContext::offscreen(64, 64);
    gc.clear(Colour::black);
    // coordinate_picture gives each pixel a colour made from its own coordinates, so a read shows
    // which source pixel landed there. Drawn at (5, 7), destination (12, 9) shows source (7, 2)
    // and destination (34, 26) shows source (29, 19).
    const Image image(offscreen::coordinate_picture(30, 20));
    EXPECT_EQ(image.get_width(), 30);
    EXPECT_EQ(image.get_height(), 20);
    image.draw(gc, 5, 7);
    EXPECT_EQ(gc.read_pixel(5, 7), offscreen::coordinate_colour(0, 0));
    EXPECT_EQ(gc.read_pixel(34, 26), offscreen::coordinate_colour(29, 19));
    EXPECT_EQ(gc.read_pixel(12, 9), offscreen::coordinate_colour(7, 2));
    EXPECT_EQ(gc.read_pixel(35, 26), 0x000000FFu);
    EXPECT_EQ(gc.read_pixel(34, 27), 0x000000FFu);
    EXPECT_EQ(gc.read_pixel(4, 7), 0x000000FFu);
}

TEST(Images, SourceRectangleIntoAnEqualDestination)
{
    GraphicContext gc = GraphicContext::offscreen(160, 100);
    gc.clear(Colour::black);
    const Image image(offscreen::coordinate_picture(64, 64));
    // The source and destination are both 10 by 10, so the copy is one to one and changes exactly
    // 100 pixels.
    image.draw(gc, Rectf{10, 5, 20, 15}, Rectf{100, 50, 110, 60});
    EXPECT_EQ(gc.read_pixel(100, 50), offscreen::coordinate_colour(10, 5));
    EXPECT_EQ(gc.read_pixel(109, 59), offscreen::coordinate_colour(19, 14));
    EXPECT_EQ(gc.read_pixel(104, 53), offscreen::coordinate_colour(14, 8));
    EXPECT_EQ(offscreen::count_where(gc, [](std::uint32_t p) { return p != 0x000000FFu; }), 100);

    // A terrain strip: 2 px wide, the lowest rows of a band, its bottom row at the bottom edge.
    gc.clear(Colour::black);
    // Source columns 30 to 31 and rows 44 to 63 go to columns 7 to 8 and rows 80 to 99. That is 2
    // × 20 = 40 pixels, with source row 63 on the context's last row.
    image.draw(gc, Rectf{30, 64 - 20, 32, 64}, Rectf{7, 100 - 20, 9, 100});
    EXPECT_EQ(gc.read_pixel(7, 80), offscreen::coordinate_colour(30, 44));
    EXPECT_EQ(gc.read_pixel(8, 99), offscreen::coordinate_colour(31, 63));
    EXPECT_EQ(offscreen::count_where(gc, [](std::uint32_t p) { return p != 0x000000FFu; }), 40);
}

TEST(Images, FarAwayAndEmptyDrawsDoNothing)
{
    GraphicContext gc = GraphicContext::offscreen(32, 32);
    gc.clear(Colour::black);
    const Image image(offscreen::solid_picture(8, 8, 0xFF0000FFu));
    const float far = std::numeric_limits<float>::max();
    // Draws at the float limits, a destination from x 40 to 48 on a 32-wide context, and a default
    // Image and Sprite must all paint nothing.
    image.draw(gc, far, 10);
    image.draw(gc, -far, -far);
    image.draw(gc, Rectf{0, 0, 8, 8}, Rectf{40, 0, 48, 8});
    Image().draw(gc, 0, 0);
    Sprite sprite;
    sprite.draw(gc, 0, 0);
    EXPECT_EQ(offscreen::count_where(gc, is_red), 0);

    // On a default-constructed context the drawing calls paint nothing and read_pixel returns 0.
    GraphicContext null_context;
    image.draw(null_context, 0, 0);
    draw::fill(null_context, 0, 0, 5, 5, Colour::red);
    draw::box(null_context, 0, 0, 5, 5, Colour::red);
    EXPECT_EQ(null_context.read_pixel(0, 0), 0u);
}

TEST(Sprites, ColourTimesTexelBlendedBySourceAlpha)
{
    GraphicContext gc = GraphicContext::offscreen(16, 16);
    SpriteDescription description;
    // Tinting multiplies each texel: (200, 100, 50) × (0.5, 1, 1) = (100, 100, 50). Blended at
    // alpha 0.5 over black, that gives about (50, 50, 25).
    description.add_frame(offscreen::solid_picture(8, 8, 0xC86432FFu));  // (200, 100, 50)
    Sprite sprite(description);

    gc.clear(Colour::black);
    sprite.set_color(Colour{0.5f, 1, 1, 1});
    sprite.set_alpha(0.5f);
    EXPECT_EQ(sprite.get_alpha(), 0.5f);
    EXPECT_EQ(sprite.get_color().r, 0.5f) << "alpha leaves the colour alone";
    sprite.draw(gc, 4, 4);
    std::uint32_t p = gc.read_pixel(6, 6);
    EXPECT_NEAR(red_of(p), 50, 2);
    EXPECT_NEAR(green_of(p), 50, 2);
    EXPECT_NEAR(blue_of(p), 25, 2);

    // Half-transparent texels over white.
    SpriteDescription see_through;
    // Black texels with alpha 0x80 over white give about 127. At (10, 10), past the 8 by 8 sprite,
    // the white stays untouched.
    see_through.add_frame(offscreen::solid_picture(8, 8, 0x00000080u));
    Sprite glass(see_through);
    gc.clear(Colour::white);
    glass.draw(gc, 0, 0);
    p = gc.read_pixel(3, 3);
    EXPECT_NEAR(red_of(p), 127, 2);
    EXPECT_EQ(gc.read_pixel(10, 10), 0xFFFFFFFFu);
}

TEST(Textures, FollowTheirPictures)
{
    GraphicContext gc = GraphicContext::offscreen(8, 8);
    // A picture changed after it was drawn shows its new pixels.
    PixelBuffer picture = offscreen::solid_picture(4, 4, 0xFF0000FFu);
    gc.draw_pixels(picture, Rectf{0, 0, 4, 4}, Rectf{0, 0, 4, 4}, Colour::white);
    EXPECT_EQ(gc.read_pixel(1, 1), 0xFF0000FFu);
    // The same PixelBuffer drawn again after set_rgba shows the new pixel. Whatever the context
    // keeps for a picture must therefore follow changes to it.
    picture.set_rgba(1, 1, 0x00FF00FFu);
    gc.draw_pixels(picture, Rectf{0, 0, 4, 4}, Rectf{0, 0, 4, 4}, Colour::white);
    EXPECT_EQ(gc.read_pixel(1, 1), 0x00FF00FFu);

    // Pictures made and dropped one after another, likely at the same address, never show an
    // earlier one's texture.
    for (int i = 0; i < 300; ++i) {
        // i % 256 goes in red and i / 256 in green, so all 300 colours differ. For example, i =
        // 257 gives 0x010133FF.
        const std::uint32_t colour = (std::uint32_t(i % 256) << 24) | (std::uint32_t(i / 256) << 16) | 0x33FFu;
        // Each buffer is freed at the end of its iteration, before the next one is made.
        auto held = std::make_unique<PixelBuffer>(offscreen::solid_picture(4, 4, colour));
        gc.draw_pixels(*held, Rectf{0, 0, 4, 4}, Rectf{0, 0, 4, 4}, Colour::white);
        ASSERT_EQ(gc.read_pixel(2, 2), colour) << i;
    }

    // Copies of a picture share a texture and still draw the same.
    const PixelBuffer copy = picture;
    gc.clear(Colour::black);
    gc.draw_pixels(copy, Rectf{0, 0, 4, 4}, Rectf{4, 4, 8, 8}, Colour::white);
    EXPECT_EQ(gc.read_pixel(5, 5), 0x00FF00FFu);
}

// Small pictures live on the heap, large ones in pages of their own; both start transparent black,
// also where an earlier picture of the same size was just freed, and a copy's pixels are its own.
TEST(Pictures, StartTransparentBlackAndCopiesKeepPixelsOfTheirOwn)
{
    // Two sizes are tested, each twice. The first round fills its buffer with 0xA5, so the second
    // round checks that a new buffer starts at zero even if it gets the same memory.
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{300, 300}}) {
        for (int round = 0; round < 2; ++round) {
            PixelBuffer picture(w, h);
            bool clear = true;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) clear = clear && picture.rgba_at(x, y) == 0;
            EXPECT_TRUE(clear) << w << " x " << h << ", round " << round;
            std::uint8_t* bytes = picture.data();
            // data() holds four bytes per pixel, w × h × 4 in all.
            for (std::size_t i = 0; i < std::size_t(w) * h * 4; ++i) bytes[i] = 0xA5;  // left for the next round
        }
        PixelBuffer original(w, h);
        original.set_rgba(1, 1, 0x11223344u);
        PixelBuffer copy = original;
        // Changing the copy must leave the original's pixel as it was.
        copy.set_rgba(1, 1, 0x55667788u);
        EXPECT_EQ(original.rgba_at(1, 1), 0x11223344u) << w << " x " << h;
        PixelBuffer assigned;
        assigned = copy;
        EXPECT_EQ(assigned.rgba_at(1, 1), 0x55667788u);
        // The moved-to buffer keeps both the pixels and the width it took over.
        const PixelBuffer moved = std::move(copy);
        EXPECT_EQ(moved.rgba_at(1, 1), 0x55667788u);
        EXPECT_EQ(moved.width(), w);
    }
}

TEST(Offscreen, ContextCopiesShareOnePicture)
{
    GraphicContext gc = GraphicContext::offscreen(20, 10);
    EXPECT_EQ(gc.get_width(), 20);
    EXPECT_EQ(gc.get_height(), 10);
    // Both copies of the context draw on one surface, so a clear through the copy shows through gc
    // as ghost white, 0xF8F8FFFF. Reading outside the 20 by 10 picture returns 0.
    GraphicContext copy = gc;
    copy.clear(Colour::ghost_white);
    EXPECT_EQ(gc.read_pixel(19, 9), 0xF8F8FFFFu);
    EXPECT_EQ(gc.read_pixel(20, 9), 0u) << "outside the picture";
    const PixelBuffer all = gc.read_pixels();
    EXPECT_EQ(all.width(), 20);
    EXPECT_EQ(all.rgba_at(5, 5), 0xF8F8FFFFu);
}

}  // namespace
