// Drawing the level: the layer steps and terrain strips as planned draws, and pixel checks of
// World::draw on the offscreen renderer with plain-coloured stand-ins for the images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "analysis/band_detection.h"
#include "level/parallax_layer.h"
#include "level/terrain_strips.h"
#include "platform/graphic_context.h"
#include "platform/key_codes.h"
#include "player/player.h"
#include "player/score.h"
#include "shell/common/dev_settings.h"
#include "shell/common/frame_time.h"
#include "shell/common/song_over.h"
#include "support/level_fixtures.h"
#include "support/program_state.h"
#include "support/test_pictures.h"

namespace {

using level_fixtures::move_world_to;

constexpr std::uint32_t sky = 0x0A141EFF;
constexpr std::uint32_t hill_a = 0xC80000FF;  // rows 0…511 of the hill texture
constexpr std::uint32_t hill_b = 0x00B400FF;  // rows 512…1023
constexpr std::uint32_t sea_left = 0x0000C8FF;
constexpr std::uint32_t sea_right = 0x00C8C8FF;
constexpr std::uint32_t far_colour = 0xFFFF00FF;
constexpr std::uint32_t word = 0xFF00FFFF;
constexpr std::uint32_t plane_colour = 0x804020FF;

Image solid(int w, int h, std::uint32_t rgba)
{
    PixelBuffer pixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.set_rgba(x, y, rgba);
    return Image(std::move(pixels));
}

Image split(int w, int h, std::uint32_t first, std::uint32_t second, bool across)
{
    PixelBuffer pixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.set_rgba(x, y, (across ? x < w / 2 : y < h / 2) ? first : second);
    return Image(std::move(pixels));
}

Sprite solid_sprite(int w, int h, std::uint32_t rgba)
{
    PixelBuffer pixels(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels.set_rgba(x, y, rgba);
    SpriteDescription d;
    d.add_frame(pixels);
    return Sprite(d);
}

class Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        world = level_fixtures::make_world([](float) { return 0.25f; }, 60);  // heights 150
        world->background_image = solid(1024, 768, sky);
        world->hill_image = split(1026, 1024, hill_a, hill_b, false);
        world->sea_image = Image(PixelBuffer(2048, 512));  // transparent: the sky shows through
        world->cloud_layer_image = Image(PixelBuffer(2048, 512));
        world->to_fly_word = solid(20, 20, word);
        world->final_score_word = solid(20, 20, word);
        world->esc_word = solid(20, 20, word);
        for (Image& cloud : world->cloud_images) cloud = solid(50, 30, word);
    }
    std::uint32_t draw_and_read(int x, int y)
    {
        canvas.clear(Colour::ghost_white);
        world->draw(canvas);
        return canvas.read_pixel(x, y);
    }
    void draw() { canvas.clear(Colour::ghost_white), world->draw(canvas); }

    GraphicContext canvas = GraphicContext::offscreen();
    std::unique_ptr<World> world;
};

TEST(LayerSteps, OffsetIsReducedIntoOneLoop)
{
    struct Case {
        float position_s, px_per_s, factor, offset;
        const char* what;
    };
    const Case cases[] = {
        {0, 256, 0.6f, 0, "the start"},
        {10, 256, 0.5f, 1280, "inside the first loop"},
        {8, 256, 1, 0, "exactly 2048 comes down to 0"},
        {4, 256, 1, 1024, "half the loop"},
        {1000, 256, 0.2f, std::fmod(1000 * 256 * 0.2f, 2048.0f), "many loops on"},
    };
    for (const Case& c : cases) EXPECT_EQ(layer_offset(c.position_s, c.px_per_s, c.factor), c.offset) << c.what;
    // Whatever the scroll speed, the reduction ends inside the loop.
    for (float k : {std::numeric_limits<float>::infinity(), 1e30f, -256.0f, NAN}) {
        const float s = layer_offset(5, k, 0.6f);
        EXPECT_TRUE(s >= 0 && s < 2048) << k;
    }
}

bool same_rect(const Rectf& a, const Rectf& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(LayerSteps, OneDrawUpTo1024AndTwoBeyond)
{
    struct Case {
        float offset, vertical_offset;
        std::vector<ImageDraw> draws;  // src, then dest: left, top, right, bottom
    };
    const Case cases[] = {
        {0, 20, {{{0, 0, 1024, 512}, {0, 276, 1024, 788}}}},
        {1024, 0, {{{1024, 0, 2048, 512}, {0, 256, 1024, 768}}}},
        {1500, 0, {{{1500, 0, 2048, 512}, {0, 256, 548, 768}}, {{0, 0, 476, 512}, {548, 256, 1024, 768}}}},
        {2047.5f, 0, {{{2047.5f, 0, 2048, 512}, {0, 256, 0.5f, 768}}, {{0, 0, 1023.5f, 512}, {0.5f, 256, 1024, 768}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const std::vector<ImageDraw> draws = layer_draws(c.offset, c.vertical_offset);
        ASSERT_EQ(draws.size(), c.draws.size());
        for (std::size_t i = 0; i < draws.size(); ++i) {
            EXPECT_TRUE(same_rect(draws[i].src, c.draws[i].src)) << "source of draw " << i;
            EXPECT_TRUE(same_rect(draws[i].dest, c.draws[i].dest)) << "destination of draw " << i;
            EXPECT_EQ(draws[i].src.width(), draws[i].dest.width()) << "drawn at its own scale";
        }
    }
}

TEST_F(Drawing, StripsSkipPointsUnder1PxFromTheLastStrip)
{
    move_world_to(*world, 0.5f);
    const auto strips = terrain_strips(*world, 256, 4, 0);
    ASSERT_FALSE(strips.empty());
    EXPECT_EQ(strips.front().dest.left, 0);
    for (std::size_t i = 1; i < strips.size(); ++i) EXPECT_GE(strips[i].dest.left - strips[i - 1].dest.left, 1);
    // Point 200 (0.99999923 s) and point 201 (1.0 s) lie 0.0002 px apart: one strip for both.
    const float x200 = world->screen_x_of(200);
    const float x201 = world->screen_x_of(201);
    ASSERT_LT(x201 - x200, 1);
    int at_200 = 0, at_201 = 0;
    for (const auto& s : strips) {
        at_200 += s.dest.left == x200;
        at_201 += s.dest.left == x201;
    }
    EXPECT_EQ(at_200, 1);
    EXPECT_EQ(at_201, 0);
    // The 1000 points of the next 5 s from the current point, but for the extra last points of
    // seconds 0 and 1, which stand on the first points of the next seconds.
    EXPECT_EQ(strips.size(), std::size_t(1000) - 2);
}

TEST_F(Drawing, WithAnEightSecondSpanAboutEverySecondPointGetsAStrip)
{
    visible_seconds = 8;
    move_world_to(*world, 3.0f);
    const auto strips = terrain_strips(*world, 128, 8, 0);
    EXPECT_NEAR(static_cast<double>(strips.size()), 900, 20);  // 1800 points, 0.64 px apart
}

TEST_F(Drawing, StripsStopAtTheLastPointAndFollowTheSongPosition)
{
    move_world_to(*world, 1000.0f);  // past the end: the last point is current
    const auto at_end = terrain_strips(*world, 256, 4, 0);
    ASSERT_EQ(at_end.size(), 1u);

    move_world_to(*world, 2.0f);
    const float song_px = world->points[world->current_index].time * 256;
    for (const auto& s : terrain_strips(*world, 256, 4, 37)) {
        const float u = s.dest.left + song_px;
        EXPECT_EQ(s.src.left, std::fmod(u, 1024.0f));
        EXPECT_EQ(s.src.bottom, static_cast<long>(u) % 2048 < 1024 ? 512.0f : 1024.0f);
        EXPECT_EQ(s.src.top, s.src.bottom - 150);
        EXPECT_EQ(s.dest.top, 768 - 150 + 37.0f);
        EXPECT_EQ(s.dest.bottom, 768 + 37.0f);
        EXPECT_NEAR(s.dest.width(), 2, 1e-4);
    }
}

TEST_F(Drawing, GroundLineOfTheCurrentPointLiesAt768MinusHeightPlusLift)
{
    move_world_to(*world, 0.5f);
    for (float lift : {0.0f, 100.0f}) {
        camera_lift = lift;
        draw();
        const int ground = static_cast<int>(768 - 150 + lift);
        EXPECT_EQ(canvas.read_pixel(1, ground - 1), sky) << lift;
        EXPECT_EQ(canvas.read_pixel(1, ground + 1), hill_a) << lift;
        EXPECT_EQ(canvas.read_pixel(1, 767), ground < 767 ? hill_a : sky) << lift;
    }
}

TEST_F(Drawing, TheGroundSwitchesBandsEvery1024PxOfSongPosition)
{
    move_world_to(*world, 2.0f);  // W ≈ 511 px: the band turns near x = 513
    draw();
    const float w = world->points[world->current_index].time * 256;
    const int turn = static_cast<int>(1024 - w);
    EXPECT_EQ(canvas.read_pixel(turn - 20, 700), hill_a);
    EXPECT_EQ(canvas.read_pixel(turn + 20, 700), hill_b);
}

TEST_F(Drawing, LayersWrapWhereTheirLoopEnds)
{
    world->sea_image = split(2048, 512, sea_left, sea_right, true);
    move_world_to(*world, 9.8f);
    const float tc = world->points[world->current_index].time;
    const float s = layer_offset(tc, 256, 0.6f);
    ASSERT_GT(s, 1024);
    const int w = static_cast<int>(2048 - s);
    draw();
    EXPECT_EQ(canvas.read_pixel(w - 10, 300), sea_right);
    EXPECT_EQ(canvas.read_pixel(w + 10, 300), sea_left);
    EXPECT_EQ(canvas.read_pixel(w, 250), sky) << "the band's top at 256";
}

TEST_F(Drawing, TheFarLayerRisesWithTheLift)
{
    world->cloud_layer_image = solid(2048, 512, far_colour);
    world->hill_image = Image(PixelBuffer(1026, 1024));  // see through the terrain
    for (auto [lift, top] : {std::pair{0.0f, 276}, std::pair{200.0f, 266}, std::pair{400.0f, 256}}) {
        camera_lift = lift;
        draw();
        EXPECT_EQ(canvas.read_pixel(500, top - 1), sky) << lift;
        EXPECT_EQ(canvas.read_pixel(500, top + 1), far_colour) << lift;
    }
}

TEST_F(Drawing, CloudsOnlyInTheDaySkyMovedDownByTheLift)
{
    world->clouds.push_back(Cloud{100, 50, 120, 2});
    camera_lift = 30;
    move_world_to(*world, 0.5f);
    EXPECT_EQ(draw_and_read(110, 85), word);
    EXPECT_EQ(draw_and_read(110, 75), sky);
    world->sky_mode = 1;
    EXPECT_NE(draw_and_read(110, 85), word);
}

TEST_F(Drawing, GlassPlanesStandStillUnderTheLift)
{
    move_world_to(*world, 2.0f);
    auto* plane = new GlassPlane;
    plane->sprite = solid_sprite(40, 60, plane_colour);
    plane->sprite.set_alignment(Origin::bottom_left, -90, 75);
    plane->point_index = world->current_index + 400;
    plane->y = 300;
    world->glass_planes.push_back(plane);
    camera_lift = 100;
    const int x = static_cast<int>(world->screen_x_of(plane->point_index));
    // Bottom-left corner 90 px left of and 75 px below the draw point.
    EXPECT_EQ(draw_and_read(x - 90 + 20, 300 + 75 - 10), plane_colour);
    EXPECT_EQ(canvas.read_pixel(x - 90 + 20, 300 + 75 + 2), sky);
}

TEST_F(Drawing, FlyHintNeedsCalmGroundNoLiftAndTwentySeconds)
{
    struct Case {
        float time, lift;
        bool shown;
    };
    for (const Case& c : {Case{20, 0, true}, Case{19.99f, 0, false}, Case{25, 0.01f, false}}) {
        camera_lift = c.lift;
        move_world_to(*world, c.time);
        ASSERT_TRUE(world->points[world->current_index].calm);
        EXPECT_EQ(draw_and_read(305, 105) == word, c.shown) << c.time << " " << c.lift;
    }
}

// The text colour found in the final score's line, or 0 when no text pixel differs from the sky.
std::uint32_t score_text_colour(const GraphicContext& canvas)
{
    for (int y = 100; y < 125; ++y)
        for (int x = 450; x < 520; ++x) {
            const std::uint32_t p = canvas.read_pixel(x, y);
            if (p == 0x006400FF || p == 0xFF0000FF) return p;
        }
    return 0;
}

TEST_F(Drawing, FinalScoreInDarkGreenOrRed)
{
    move_world_to(*world, 5);
    draw();
    EXPECT_EQ(canvas.read_pixel(305, 355), sky) << "nothing while the song plays";
    song_over = true;
    score = 0;
    draw();
    EXPECT_EQ(canvas.read_pixel(305, 105), word);
    EXPECT_EQ(canvas.read_pixel(305, 355), word);
    EXPECT_EQ(score_text_colour(canvas), 0x006400FFu);
    score = -100;
    draw();
    EXPECT_EQ(score_text_colour(canvas), 0xFF0000FFu);
    song_over = false;
}

TEST_F(Drawing, AWorldWithoutTerrainDrawsTheSkyAlone)
{
    auto empty = level_fixtures::make_world([](float) { return 0.25f; }, 1.5f, 3);
    empty->background_image = solid(1024, 768, sky);
    canvas.clear(Colour::ghost_white);
    empty->draw(canvas);
    EXPECT_EQ(canvas.read_pixel(500, 700), sky);
}

// Every loop over the screen is bounded, whatever the span, and what is drawn follows from it.
TEST_F(Drawing, AnySpanEndsTheDrawing)
{
    move_world_to(*world, 30);
    // Whether the ground (of either band) is drawn just below its top line in this column.
    const auto ground_at = [&](int x) {
        const std::uint32_t p = canvas.read_pixel(x, 768 - 150 + 2);
        return p == hill_a || p == hill_b;
    };
    // A span that means nothing is drawn like the smallest the keys reach, 0.25 s: the points then
    // stand some 20 px apart across the whole width, a strip of ground 2 px wide at each.
    visible_seconds = 0.25f;
    draw();
    for (std::uint32_t i : {0u, 25u, 50u}) {
        const int x = static_cast<int>(world->screen_x_of(world->current_index + i));
        ASSERT_TRUE(ground_at(x + 1)) << i;
        ASSERT_FALSE(ground_at(x + 10)) << i;
    }
    ASSERT_GT(world->screen_x_of(world->current_index + 50), 950);
    const PixelBuffer smallest = canvas.read_pixels();
    const std::size_t bytes = static_cast<std::size_t>(smallest.width()) * smallest.height() * 4;
    for (float span : {0.0f, -0.25f, -4.0f, NAN}) {
        visible_seconds = span;
        draw();
        EXPECT_EQ(std::memcmp(canvas.read_pixels().data(), smallest.data(), bytes), 0) << span;
    }
    // A vanishing span spreads the points far beyond the screen: the current point's strip alone.
    visible_seconds = 1e-30f;
    draw();
    EXPECT_TRUE(ground_at(1));
    EXPECT_FALSE(ground_at(4));
    EXPECT_FALSE(ground_at(1020));
    // 40 s reach past the song's last point, where the ground ends.
    visible_seconds = 40;
    draw();
    const int end = static_cast<int>(world->screen_x_of(static_cast<std::uint32_t>(world->points.size() - 1)));
    ASSERT_GT(end, 500);
    ASSERT_LT(end, 1000);
    EXPECT_TRUE(ground_at(1) && ground_at(end - 3));
    EXPECT_FALSE(ground_at(end + 4));
}

}  // namespace

namespace {

// The real images on a hilly terrain, a few seconds into the song, with clouds and glass planes;
// kept for a look when pictures are asked for.
TEST(DrawingScene, DaySkyAndLightsWithTheGameImages)
{
    reset_program_state();
    GraphicContext canvas = GraphicContext::offscreen();
    auto world = level_fixtures::make_world(
        [](float t) { return 0.35f + 0.25f * std::sin(t * 0.9f) + 0.1f * std::sin(t * 3.1f); }, 60);
    auto player = std::make_unique<Player>(canvas);
    level_fixtures::HeldKeys none{};
    peak_map[music::FreqRange::band_0] = true;
    player->x = -5000;
    float t = world_lag_s;  // from world time 0
    for (int f = 0; f < 600; ++f, t += 0.02f) {
        world->update(*player, FrameTime{t, 0.02f}, canvas, none.keys);
        peak_map[music::FreqRange::band_0] = f % 40 == 0;
    }
    ASSERT_GE(world->glass_planes.size(), 2u);
    world->glass_planes.front()->state = 1;
    world->glass_planes.front()->sprite.update(200);  // shattering, third frame
    canvas.clear(Colour::ghost_white);
    world->draw(canvas);
    test_pictures::keep(canvas, "world_day.png");
    EXPECT_NE(canvas.read_pixel(10, 767), canvas.read_pixel(10, 5)) << "terrain over the sky";

    level_fixtures::HeldKeys f2{key_code::f2};
    world->update(*player, FrameTime{t, 0.02f}, canvas, f2.keys);
    for (int f = 0; f < 100; ++f, t += 0.02f) world->update(*player, FrameTime{t, 0.02f}, canvas, none.keys);
    camera_lift = 150;
    canvas.clear(Colour::ghost_white);
    world->draw(canvas);
    test_pictures::keep(canvas, "world_lights_lifted.png");

    song_over = true;
    score = 1234;
    canvas.clear(Colour::ghost_white);
    world->draw(canvas);
    test_pictures::keep(canvas, "world_final_score.png");
    reset_program_state();
}

}  // namespace
