// Sprite placement: alignment corners and offsets, scale about the alignment point, the rotation
// hotspot, clockwise angles and their normal ranges — as numbers and as drawn pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/angle.h"
#include "platform/graphic_context.h"
#include "platform/sprite.h"
#include "support/offscreen_pictures.h"

namespace {

Sprite one_frame(const PixelBuffer& picture)
{
    SpriteDescription description;
    description.add_frame(picture);
    return Sprite(description);
}

TEST(SpritePlacement, AlignmentExamples)
{
    struct Case {
        const char* name;
        int w, h;
        Origin origin;
        int ox, oy;
        float sx, sy, x, y;
        float left, top, right, bottom;
    };
    // The offset is added to the chosen corner in frame pixels, and negative x moves the picture
    // left. At (215, 500) with offset (−70, −122), the left edge is 145 and the top is 378. For
    // bottom-left at (500, 300) with offset (−90, 75), the bottom is 375 and the top is 375 − 128
    // = 247. For the 214-pixel meter scaled by 1.5, the height is 321, so the top is 458 − 321 =
    // 137.
    const Case cases[] = {
        {"default top-left", 40, 30, Origin::top_left, 0, 0, 1, 1, 10, 20, 10, 20, 50, 50},
        {"pimber frame", 140, 200, Origin::top_left, -70, -122, 1, 1, 215, 500, 145, 378, 285, 578},
        {"boost meter", 20, 214, Origin::bottom_left, 0, 0, 1, 1.5f, 3, 458, 3, 137, 23, 458},
        {"glass plane", 64, 128, Origin::bottom_left, -90, 75, 1, 1, 500, 300, 410, 247, 474, 375},
        {"centre with scale", 40, 20, Origin::center, 0, 0, 2, 2, 100, 100, 60, 80, 140, 120},
        {"bottom-right", 40, 20, Origin::bottom_right, 5, 0, 1, 1, 100, 100, 65, 80, 105, 100},
    };
    for (const Case& c : cases) {
        Sprite sprite = one_frame(PixelBuffer(c.w, c.h));
        sprite.set_alignment(c.origin, c.ox, c.oy);
        sprite.set_scale(c.sx, c.sy);
        // right and bottom are checked as left + width and top + height. The scaled size therefore
        // matters as well as the corner.
        const Sprite::Placement p = sprite.placement_at(c.x, c.y);
        EXPECT_FLOAT_EQ(p.left, c.left) << c.name;
        EXPECT_FLOAT_EQ(p.top, c.top) << c.name;
        EXPECT_FLOAT_EQ(p.left + p.width, c.right) << c.name;
        EXPECT_FLOAT_EQ(p.top + p.height, c.bottom) << c.name;
    }
}

TEST(SpritePlacement, NegativeOffsetPutsThatPixelOnTheDrawPoint)
{
    GraphicContext gc = GraphicContext::offscreen(400, 400);
    gc.clear(Colour::black);
    Sprite sprite = one_frame(offscreen::coordinate_picture(140, 200));
    sprite.set_alignment(Origin::top_left, -70, -122);
    sprite.draw(gc, 215, 300);
    // The frame pixel (70, 122) lands on the draw point. The frame's first pixel lands at 215 − 70
    // = 145 and 300 − 122 = 178.
    EXPECT_EQ(gc.read_pixel(215, 300), offscreen::coordinate_colour(70, 122));
    EXPECT_EQ(gc.read_pixel(145, 178), offscreen::coordinate_colour(0, 0));
}

TEST(SpritePlacement, BottomLeftScaleStretchesUpward)
{
    GraphicContext gc = GraphicContext::offscreen(64, 600);
    gc.clear(Colour::black);
    Sprite sprite = one_frame(offscreen::solid_picture(20, 100, 0xFF0000FFu));
    sprite.set_alignment(Origin::bottom_left, 0, 0);
    sprite.set_scale(1, 2.5f);
    sprite.draw(gc, 3, 458);
    // Only clearly red pixels count, so faint edge pixels cannot widen the box.
    const auto box = offscreen::box_where(gc, [](std::uint32_t p) { return offscreen::red_of(p) > 128; });
    EXPECT_EQ(box.left, 3);
    EXPECT_EQ(box.right, 23);
    EXPECT_EQ(box.bottom, 458);
    // The bottom stays at the draw point and the height becomes 100 × 2.5 = 250, so the top is 458
    // − 250 = 208.
    EXPECT_EQ(box.top, 208);

    // A vertical scale of 0 shows nothing.
    gc.clear(Colour::black);
    // A height scale of zero gives an empty rectangle, so no pixel may turn red at all.
    sprite.set_scale(1, 0);
    sprite.draw(gc, 3, 458);
    EXPECT_TRUE(offscreen::box_where(gc, [](std::uint32_t p) { return offscreen::red_of(p) > 0; }).empty());
}

TEST(SpritePlacement, RotationHotspotIsThePivot)
{
    Sprite sprite = one_frame(PixelBuffer(140, 200));
    sprite.set_alignment(Origin::top_left, -70, -122);
    sprite.set_rotation_hotspot(Origin::top_left, -70, -90);
    // The pivot is the frame's top-left plus the hotspot offset. That is (145 + 70, 378 + 90) =
    // (215, 468).
    Sprite::Placement p = sprite.placement_at(215, 500);
    EXPECT_FLOAT_EQ(p.pivot_x, 215);
    EXPECT_FLOAT_EQ(p.pivot_y, 468) << "32 px above the draw point";

    // The trail: draw point and pivot both on the frame's pixel (256, 128).
    Sprite trail = one_frame(PixelBuffer(512, 256));
    trail.set_alignment(Origin::top_left, -256, -128);
    trail.set_rotation_hotspot(Origin::top_left, -256, -128);
    // Equal alignment and hotspot offsets put the pivot exactly on the draw point, keeping its
    // fractional parts.
    p = trail.placement_at(215.5f, 400.25f);
    EXPECT_FLOAT_EQ(p.pivot_x, 215.5f);
    EXPECT_FLOAT_EQ(p.pivot_y, 400.25f);

    // The hotspot scales with the sprite, from the frame's top-left corner.
    Sprite scaled = one_frame(PixelBuffer(40, 20));
    scaled.set_rotation_hotspot(Origin::center, 0, 0);
    scaled.set_scale(2, 3);
    // The centre of 40 by 20 is (20, 10). Scaled by (2, 3) that becomes (40, 30) from the top-left
    // at (100, 100).
    p = scaled.placement_at(100, 100);
    EXPECT_FLOAT_EQ(p.pivot_x, 140);
    EXPECT_FLOAT_EQ(p.pivot_y, 130);
}

TEST(SpritePlacement, PositiveAnglesTurnClockwiseAboutThePivot)
{
    GraphicContext gc = GraphicContext::offscreen(200, 200);
    gc.clear(Colour::black);
    Sprite bar = one_frame(offscreen::solid_picture(40, 10, 0xFF0000FFu));
    // With y pointing down, a clockwise quarter turn sends the bar's 40-pixel length along +y and
    // its 10-pixel width along −x. The box is therefore x 90 to 100 and y 100 to 140, with ±1 for
    // edge rasterisation.
    bar.set_angle(Angle::from_degrees(90));  // pivot at the top-left corner, the draw point
    bar.draw(gc, 100, 100);
    const auto box = offscreen::box_where(gc, [](std::uint32_t p) { return offscreen::red_of(p) > 128; });
    // Turned a quarter clockwise with y down: the bar's length points down, its width to the left.
    EXPECT_NEAR(box.left, 90, 1);
    EXPECT_NEAR(box.right, 100, 1);
    EXPECT_NEAR(box.top, 100, 1);
    EXPECT_NEAR(box.bottom, 140, 1);
}

TEST(SpriteAngle, KeptInZeroTo360)
{
    // set_angle keeps angles in the range 0 up to but not including 360. For example, −90 becomes
    // 270 and 725.5 becomes 5.5.
    const std::pair<float, float> cases[] = {{-90, 270}, {720, 0}, {360, 0}, {45, 45}, {-360, 0}, {725.5f, 5.5f}};
    for (auto [given, kept] : cases) {
        Sprite sprite;
        sprite.set_angle(Angle::from_degrees(given));
        EXPECT_FLOAT_EQ(sprite.get_angle().to_degrees(), kept) << given;
    }
    Sprite sprite;
    // In float, −1e-6 + 360 rounds to exactly 360. This checks that such a value still stays below
    // 360.
    sprite.set_angle(Angle::from_degrees(-1e-6f));
    EXPECT_GE(sprite.get_angle().to_degrees(), 0);
    EXPECT_LT(sprite.get_angle().to_degrees(), 360);
}

TEST(SpriteAngle, NormaliseTo180)
{
    // normalize_180 maps into the range above −180 up to and including 180. For example, −180 and
    // 540 become 180, 190 becomes −170 and 359 becomes −1.
    const std::pair<float, float> cases[] = {{-180, 180}, {180, 180}, {190, -170}, {540, 180},
                                             {-190, 170}, {359, -1},  {0, 0},      {-0.5f, -0.5f}};
    for (auto [given, wrapped] : cases) {
        Angle angle = Angle::from_degrees(given);
        EXPECT_FLOAT_EQ(angle.normalize_180().to_degrees(), wrapped) << given;
    }
}

TEST(SpriteAngle, RadiansAndDegrees)
{
    const float pi = 3.14159265f;
    EXPECT_FLOAT_EQ(Angle(pi, AngleUnit::radians).to_degrees(), 180);
    EXPECT_FLOAT_EQ(Angle::from_degrees(90).to_radians(), pi / 2);
    EXPECT_EQ(Angle().to_degrees(), 0);
    // A pimber angle given in radians comes back through the sprite unchanged in range.
    Sprite sprite;
    // The sprite keeps −0.5 rad as its equivalent in the 0 to 360 range. normalize_180 then brings
    // it back to −0.5 rad, within float rounding.
    sprite.set_angle(Angle(-0.5f, AngleUnit::radians));
    Angle shown = sprite.get_angle();
    EXPECT_NEAR(shown.normalize_180().to_radians(), -0.5f, 1e-6f);
}

}  // namespace
