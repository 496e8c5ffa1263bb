// The boost meter and the trail as they appear on an offscreen picture.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphic_context.h"
#include "support/player_rig.h"

namespace {

struct Box {
    // With the defaults, right (−1) is less than left (0), so a default-built Box is empty.
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty
    bool empty() const { return right < left; }
};

// Returns the smallest inclusive box around every pixel that differs. b is read at a's width and
// height, so it must be at least that large.
Box changed_pixels(const PixelBuffer& a, const PixelBuffer& b)
{
    // The box starts inverted, at the far edges, so the first differing pixel sets all four sides.
    Box box{a.width(), a.height(), -1, -1};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgba_at(x, y) != b.rgba_at(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    // When nothing differed, right is still −1; the default empty Box is returned instead of the
    // inverted one.
    if (box.right < 0) return Box{};
    return box;
}

// The rows and columns of a frame that hold any visible pixel.
Box opaque_part(const Sprite& sprite)
{
    // A pixel counts when its lowest byte is nonzero. With no such pixel the box stays inverted
    // (left = width, right = −1), which empty() still reports as empty.
    const PixelBuffer& p = *sprite.current_frame_pixels();
    Box box{p.width(), p.height(), -1, -1};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if ((p.rgba_at(x, y) & 0xff) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

class BoostMeter : public ::testing::Test {
protected:
    // Every test starts from a rig on flat terrain that has already been settled.
    BoostMeter() : rig(terrain::flat(), 8), gc(GraphicContext::offscreen()) { rig.settle(); }

    PixelBuffer snapshot()
    {
        // Only the player is drawn on a plain ghost_white clear, so any difference between two
        // snapshots comes from the player's parts.
        gc.clear(Colour::ghost_white);
        rig.player->draw(gc);
        return gc.read_pixels();
    }
    // What one part of the picture adds: the picture drawn with and without it, in the same state.
    Box part_drawn(Sprite& part)
    {
        const float sx = rig.player->boost_fill->get_scale_x(), sy = rig.player->boost_fill->get_scale_y();
        const PixelBuffer with = snapshot();
        rig.player->boost_fill->set_scale(sx, sy);  // the draw moved the fill on; put it back
        // Alpha 0 hides just this part for the second picture, and alpha 1 puts it back. The
        // pixels that change between the two pictures are the ones this part drew.
        part.set_alpha(0);
        const PixelBuffer without = snapshot();
        part.set_alpha(1);
        // The fill scale is reset a second time so that the caller sees the same state it had
        // before part_drawn ran.
        rig.player->boost_fill->set_scale(sx, sy);
        return changed_pixels(with, without);
    }

    PlayerRig rig;
    GraphicContext gc;
};

TEST_F(BoostMeter, FirstFrameShowsTheFillAtItsFullImageHeight)
{
    Player& p = *rig.player;
    ASSERT_EQ(p.charge, 0);
    // At charge 0, the first snapshot still shows the fill image, while the second draws it at
    // scale 0. The pixels that change are therefore exactly the fill.
    const PixelBuffer first = snapshot();
    const PixelBuffer second = snapshot();
    const Box fill = changed_pixels(first, second);
    ASSERT_FALSE(fill.empty()) << "the first frame shows the fill, the second none";
    const Box image = opaque_part(*p.boost_fill);
    const int height = p.boost_fill->current_frame_pixels()->height();
    // The fill image is drawn with its bottom at row 458 and its left edge at x 3. For an image h
    // rows tall whose opaque part starts at row t, the first visible row is 458 − h + t.
    EXPECT_EQ(fill.top, 458 - height + image.top);
    EXPECT_EQ(fill.left, 3 + image.left);
    EXPECT_EQ(fill.right, 3 + image.right);
    EXPECT_LE(fill.bottom, 457);
    EXPECT_EQ(p.boost_fill->get_scale_y(), 0);
}

TEST_F(BoostMeter, ChargeBelowZeroShowsNothingAndTheMarkerAtTheBottom)
{
    Player& p = *rig.player;
    // A charge just below zero must give zero scale for both the fill and the sheen, not a
    // negative one.
    p.charge = -0.01f;
    snapshot();
    EXPECT_EQ(p.boost_fill->get_scale_y(), 0);
    EXPECT_EQ(p.boost_sheen->get_scale_y(), 0);
    EXPECT_TRUE(part_drawn(*p.boost_fill).empty());
    EXPECT_TRUE(part_drawn(*p.boost_sheen).empty());
    const Box marker = part_drawn(*p.boost_top);
    ASSERT_FALSE(marker.empty());
    const int height = p.boost_top->current_frame_pixels()->height();
    // With no charge, the marker image has its bottom at row 475.
    EXPECT_EQ(marker.bottom, 475 - height + opaque_part(*p.boost_top).bottom);
    EXPECT_EQ(marker.left, 3 + opaque_part(*p.boost_top).left);
}

TEST_F(BoostMeter, FullChargeFillsTo325PxWithTheMarkerAt175)
{
    Player& p = *rig.player;
    p.charge = 10;
    snapshot();
    // Full charge makes the fill 325 px tall, which is a scale of 325 / 214 ≈ 1.519 on the y axis.
    // The tolerance of 1.5 px on the fill top below allows for rounding of the scaled image.
    const float s = 325.0f / 214;
    EXPECT_FLOAT_EQ(p.boost_fill->get_scale_y(), s);
    EXPECT_FLOAT_EQ(p.boost_sheen->get_scale_y(), s);
    EXPECT_EQ(p.boost_fill->get_scale_x(), 1);

    const Box marker = part_drawn(*p.boost_top);
    const int marker_height = p.boost_top->current_frame_pixels()->height();
    // The marker rises by 300 px at charge 10 (475 → 175), which is 30 px per unit of charge.
    EXPECT_EQ(marker.bottom, 175 - marker_height + opaque_part(*p.boost_top).bottom);

    const Box fill = part_drawn(*p.boost_fill);
    ASSERT_FALSE(fill.empty());
    const Box image = opaque_part(*p.boost_fill);
    EXPECT_NEAR(fill.top, 458 - 325 + image.top * s, 1.5);
    EXPECT_LE(fill.bottom, 457);
    EXPECT_GT(fill.bottom, 440);
}

TEST_F(BoostMeter, FillLagsOneFrameBehindWhileTheSheenFollowsAtOnce)
{
    Player& p = *rig.player;
    p.charge = 10;
    snapshot();
    p.charge = 5;
    // The fill drawn now is still the one scaled in the previous frame, 325 px. The sheen has
    // already moved to charge 5: 325 / 2 = 162.5 px.
    const Box fill = part_drawn(*p.boost_fill);
    const Box image = opaque_part(*p.boost_fill);
    EXPECT_NEAR(fill.top, 458 - 325 + image.top * (325.0f / 214), 1.5) << "still last frame's full charge";
    EXPECT_FLOAT_EQ(p.boost_sheen->get_scale_y(), 162.5f / 214);
    const Box marker = part_drawn(*p.boost_top);
    // At charge 5 the marker sits 5 × 30 = 150 px above its empty position.
    EXPECT_EQ(marker.bottom,
              475 - 150 - p.boost_top->current_frame_pixels()->height() + opaque_part(*p.boost_top).bottom);
}

TEST_F(BoostMeter, TrailShowsOnlyAboveZeroAndLevelInTheAir)
{
    Player& p = *rig.player;
    snapshot();  // past the first frame's full fill, so only the trail differs below
    const auto trail_box = [&](int level) {
        // Each trail picture is compared with one drawn at trail level 0 in the same frame state,
        // so the box holds only the trail.
        p.trail_level = 0;
        const PixelBuffer without = snapshot();
        p.trail_level = level;
        return changed_pixels(snapshot(), without);
    };
    EXPECT_TRUE(trail_box(-1).empty());
    const Box one = trail_box(1);
    ASSERT_FALSE(one.empty());
    const Box two = trail_box(2);
    // Levels 1 and 2 must cover exactly the same box.
    EXPECT_EQ(two.left, one.left);
    EXPECT_EQ(two.top, one.top);
    EXPECT_EQ(two.right, one.right);
    EXPECT_EQ(two.bottom, one.bottom);

    rig.put_in_air(300);
    p.set_angle(0.6f);
    p.trail_level = 1;
    snapshot();
    // The trail is drawn level in the air, while the pimber's own sprite keeps its 0.6 rad tilt.
    EXPECT_EQ(p.trail_sprite->get_angle().to_degrees(), 0) << "in the air the trail is drawn level";
    EXPECT_NEAR(p.current_sprite->get_angle().to_radians(), 0.6f, 1e-5);
}

}  // namespace
