// Sprite animation: the accumulator with its strictly-greater rule, looping, finishing, restart,
// frame setting and clones — all without a window.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sprite.h"
#include "support/offscreen_pictures.h"

namespace {

// Frame i is a solid 4 by 4 picture of 0xFF0000FF + i × 256. Frame 1 is therefore 0xFF0001FF, so
// frames differ but all keep red at 255. set_delay gives every frame the same delay.
Sprite sprite_of(int frames, int delay_ms, bool loop)
{
    SpriteDescription description;
    for (int i = 0; i < frames; ++i) description.add_frame(offscreen::solid_picture(4, 4, 0xFF0000FFu + (i << 8)));
    Sprite sprite(description);
    sprite.set_delay(delay_ms);
    sprite.set_play_loop(loop);
    return sprite;
}

// Each step is the milliseconds passed to one update, followed by the frame and finished state
// expected right after it.
struct Step {
    int elapsed_ms;
    int frame;
    bool finished;
};

struct AnimationCase {
    const char* name;
    int frames, delay_ms;
    bool loop;
    std::vector<Step> steps;
};

TEST(SpriteAnimation, FollowsTheAccumulator)
{
    // A frame is left only when the gathered time strictly exceeds its delay. For 1000 ms at 100
    // ms per frame, the sprite steps nine times to frame 1 and keeps 100 ms, which does not exceed
    // 100. For a one-shot, 400 ms reaches frame 3 with 100 ms kept, and 1 more ms exceeds the
    // delay and finishes it.
    const AnimationCase cases[] = {
        {"exactly one delay does not step", 4, 100, true, {{100, 0, false}, {1, 1, false}}},
        {"several frames in one call", 4, 100, true, {{250, 2, false}, {50, 2, false}, {1, 3, false}}},
        {"a looping sprite wraps to frame 0", 4, 100, true, {{401, 0, false}, {99, 0, false}, {1, 1, false}}},
        {"a long call laps the loop", 4, 100, true, {{1000, 1, false}}},
        {"a one-shot stays on its last frame", 4, 100, false, {{400, 3, false}, {0, 3, false}}},
        {"a one-shot finishes past frames x delay", 4, 100, false, {{400, 3, false}, {1, 3, true}}},
        {"a one-shot finishes in one long call", 4, 100, false, {{5000, 3, true}}},
        {"a finished sprite ignores updates", 4, 100, false, {{401, 3, true}, {1000, 3, true}}},
        {"nothing elapsed changes nothing", 3, 90, true, {{0, 0, false}, {90, 0, false}, {0, 0, false}}},
        {"a one-frame looping sprite stays", 1, 90, true, {{500, 0, false}}},
        {"a one-frame one-shot finishes", 1, 90, false, {{90, 0, false}, {1, 0, true}}},
    };
    for (const AnimationCase& c : cases) {
        Sprite sprite = sprite_of(c.frames, c.delay_ms, c.loop);
        // total is the running sum of elapsed time, used only to label failures.
        int total = 0;
        for (const Step& step : c.steps) {
            sprite.update(step.elapsed_ms);
            total += step.elapsed_ms;
            EXPECT_EQ(sprite.get_current_frame(), step.frame) << c.name << " after " << total << " ms";
            EXPECT_EQ(sprite.is_finished(), step.finished) << c.name << " after " << total << " ms";
        }
    }
}

TEST(SpriteAnimation, OneLongUpdateEqualsManySmallOnes)
{
    // Unequal delays, one of them zero: lapping whole cycles at once must land where millisecond
    // steps land.
    const int delays[] = {10, 0, 30, 5};
    // One cycle lasts 10 + 0 + 30 + 5 = 45 ms. The totals straddle 10 ms and 45 ms and include
    // very long runs. The extra 7 ms afterwards shows that the leftover time agrees, not just the
    // frame.
    Sprite whole = sprite_of(4, 0, true), stepped = sprite_of(4, 0, true);
    for (int i = 0; i < 4; ++i) {
        whole.set_frame_delay(i, delays[i]);
        stepped.set_frame_delay(i, delays[i]);
    }
    for (int total : {1, 9, 10, 11, 45, 46, 1234, 100003}) {
        // Each total starts from fresh clones, since a clone begins at frame 0 with nothing
        // gathered.
        Sprite a = whole.clone(), b = stepped.clone();
        a.update(total);
        for (int i = 0; i < total; ++i) b.update(1);
        EXPECT_EQ(a.get_current_frame(), b.get_current_frame()) << total << " ms";
        a.update(7);
        b.update(7);
        EXPECT_EQ(a.get_current_frame(), b.get_current_frame()) << total << " + 7 ms";
    }
}

TEST(SpriteAnimation, ZeroDelayLoopDoesNotHang)
{
    // With zero delays, each 16 ms update moves one frame rather than spinning. Three updates over
    // three frames land back on frame 0.
    Sprite sprite = sprite_of(3, 0, true);
    sprite.update(16);
    EXPECT_EQ(sprite.get_current_frame(), 1);
    sprite.update(16);
    sprite.update(16);
    EXPECT_EQ(sprite.get_current_frame(), 0);
}

TEST(SpriteAnimation, FinishedSpriteDrawsNothingUntilRestarted)
{
    GraphicContext gc = GraphicContext::offscreen(16, 16);
    // Two frames of 50 ms reach the last frame at 100 ms without finishing. 16 is the count of all
    // pixels of the 4 by 4 frame at (2, 2).
    Sprite sprite = sprite_of(2, 50, false);
    auto drawn = [&] {
        gc.clear(Colour::black);
        sprite.draw(gc, 2.0f, 2.0f);
        return offscreen::count_where(gc, [](std::uint32_t p) { return offscreen::red_of(p) == 255; });
    };
    sprite.update(100);
    EXPECT_EQ(drawn(), 16) << "on its last frame, not yet finished";
    sprite.update(1);
    ASSERT_TRUE(sprite.is_finished());
    EXPECT_EQ(drawn(), 0);
    sprite.restart();
    EXPECT_FALSE(sprite.is_finished());
    EXPECT_EQ(sprite.get_current_frame(), 0);
    EXPECT_EQ(drawn(), 16);
}

TEST(SpriteAnimation, RestartClearsTheAccumulator)
{
    Sprite sprite = sprite_of(4, 100, true);
    // 150 ms leaves 50 ms in frame 1. After restart those ms are gone, so 100 ms alone does not
    // step and the next 1 ms does.
    sprite.update(150);
    sprite.update(40);  // 90 ms into frame 1
    sprite.restart();
    sprite.update(100);
    EXPECT_EQ(sprite.get_current_frame(), 0);
    sprite.update(1);
    EXPECT_EQ(sprite.get_current_frame(), 1);
}

TEST(SpriteAnimation, SetFrameClampsAndKeepsTimeAndFinish)
{
    Sprite sprite = sprite_of(4, 100, true);
    // set_frame clamps into 0 to frame count − 1. Here the upper bound is 3.
    sprite.set_frame(10);
    EXPECT_EQ(sprite.get_current_frame(), 3);
    sprite.set_frame(-2);
    EXPECT_EQ(sprite.get_current_frame(), 0);

    // The 60 ms gathered on frame 0 are kept across set_frame. With 41 more, the total is 101 ms,
    // which exceeds 100.
    sprite.update(60);
    sprite.set_frame(2);
    sprite.update(41);  // the 60 ms already gathered count toward frame 2's delay
    EXPECT_EQ(sprite.get_current_frame(), 3);

    Sprite once = sprite_of(4, 100, false);
    once.update(401);
    ASSERT_TRUE(once.is_finished());
    once.set_frame(0);
    EXPECT_TRUE(once.is_finished());
    EXPECT_EQ(once.get_current_frame(), 0);

    // A sprite with no frames stays on frame 0 and never finishes.
    Sprite empty;
    empty.set_frame(3);
    EXPECT_EQ(empty.get_current_frame(), 0);
    empty.update(100);
    EXPECT_FALSE(empty.is_finished());
}

TEST(SpriteAnimation, CloneSharesFramesAndSettingsButNotState)
{
    Sprite original = sprite_of(4, 90, false);
    original.set_alignment(Origin::top_left, -70, -122);
    original.set_rotation_hotspot(Origin::top_left, -70, -90);
    original.set_angle(Angle::from_degrees(30));
    original.set_scale(2, 0.5f);
    original.set_color(Colour{0.5f, 0.25f, 1, 0.75f});
    // At 90 ms per frame, 200 ms leaves the original on frame 2 with 20 ms gathered.
    original.update(200);

    Sprite copy = original.clone();
    EXPECT_EQ(copy.get_current_frame(), 0);
    EXPECT_FALSE(copy.is_finished());
    EXPECT_EQ(copy.get_frame_count(), 4);
    EXPECT_FALSE(copy.get_play_loop());
    EXPECT_FLOAT_EQ(copy.get_angle().to_degrees(), 30);
    EXPECT_EQ(copy.get_scale_x(), 2);
    EXPECT_EQ(copy.get_scale_y(), 0.5f);
    EXPECT_EQ(copy.get_color(), (Colour{0.5f, 0.25f, 1, 0.75f}));
    const Sprite::Placement a = original.placement_at(300, 400), b = copy.placement_at(300, 400);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.pivot_x, b.pivot_x);
    EXPECT_EQ(a.pivot_y, b.pivot_y);
    // Two separate clones return the same frame pointer, so frame pictures are shared rather than
    // copied.
    EXPECT_EQ(copy.current_frame_pixels(), original.clone().current_frame_pixels()) << "pictures are shared";

    // Own animation state: advancing the copy leaves the original where it was, and back.
    copy.update(400);
    EXPECT_EQ(original.get_current_frame(), 2);
    copy.update(1);
    EXPECT_TRUE(copy.is_finished());
    EXPECT_FALSE(original.is_finished());
    // The delays were copied: the original keeps 90 ms per frame.
    original.update(89);
    EXPECT_EQ(original.get_current_frame(), 3);
}

}  // namespace
