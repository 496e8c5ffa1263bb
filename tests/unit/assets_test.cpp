// Every image the game loads is in data/, reads as a picture and has the size and layout the
// drawing code relies on: anchor pixels inside the frames, the glass pane where the hit test
// feels it, seamless loops, words that end before the numbers printed after them, pictures that
// keep clear of what the screen draws next to them, and glows that fade out inside their images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/pixel_buffer.h"

namespace {

const std::string data = "data/";

PixelBuffer load(const std::string& name) { return load_pixel_buffer(data + name); }
int alpha_at(const PixelBuffer& p, int x, int y) { return static_cast<int>(p.rgba_at(x, y) & 0xff); }
int channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 255); }

std::vector<std::string> numbered(const std::string& prefix, int first, int last, const std::string& suffix)
{
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n) + suffix);
    return names;
}

// Every file the game opens, with the size it needs (0: the size is the art's own choice).
struct Expected {
    std::string name;
    int width, height;
};

std::vector<Expected> every_image()
{
    std::vector<Expected> list = {
        {"backgrounds/0.png", 1024, 768},
        {"backgrounds/lights-purple.jpg", 1024, 768},
        {"hill.png", 0, 1024},
        {"sea.png", 2048, 512},
        {"clouds.png", 2048, 512},
        {"text/word_final-score.png", 0, 0},
        {"text/word_esc.png", 0, 0},
        {"text/word_to-fly.png", 0, 0},
        {"text/word_time.png", 0, 0},
        {"text/word_score.png", 0, 0},
        {"text/word_high-score.png", 0, 0},
        {"text/word_loading.png", 0, 0},
        {"lights/0.png", 0, 0},
        {"lights/1.png", 0, 0},
        {"boost/outline.png", 0, 0},
        {"boost/fill.png", 0, 214},
        {"boost/top.png", 0, 0},
        {"boost/sheen.png", 0, 214},
        {"boost/word.png", 0, 0},
        {"menu/TitleScreen.png", 1024, 768},
        {"menu/infobase.png", 1024, 768},
        {"menu/space_bar.png", 0, 0},
        {"menu/arrow_keys.png", 0, 0},
        {"menu/credit_screen.png", 1024, 768},
        {"menu/bubble0.png", 82, 83},
        {"menu/bubble1.png", 82, 83},
    };
    for (const auto& n : numbered("clouds/", 2, 6, ".png")) list.push_back({n, 0, 0});
    for (const auto& n : numbered("lights/wisp", 0, 4, ".png")) list.push_back({n, 1024, 768});
    for (const auto& n : numbered("glass/glass", 0, 4, ".png")) list.push_back({n, 0, 0});
    for (const char* button : {"play", "tutorial", "credits", "back"})
        for (const auto& n : numbered(std::string("menu/cloud_") + button, 0, 1, ".png")) list.push_back({n, 230, 153});
    for (const char* animation : {"running", "boosting", "charging", "gliding", "tumbling", "trail"})
        for (const auto& n : numbered(std::string("pimber/") + animation + "/", 1, 8, ".png"))
            list.push_back({n, 0, 0});
    return list;
}

std::string file_start(const std::string& name)
{
    std::ifstream in(data + name, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    return head;
}

TEST(Assets, EveryFileLoadsWithItsSizeAndFormat)
{
    const auto list = every_image();
    EXPECT_EQ(list.size(), 97u);
    for (const Expected& e : list) {
        SCOPED_TRACE(e.name);
        const std::string head = file_start(e.name);
        if (e.name.ends_with(".jpg"))
            EXPECT_EQ(head.substr(0, 3), "\xff\xd8\xff");
        else
            EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
        PixelBuffer p;
        ASSERT_NO_THROW(p = load(e.name));
        ASSERT_FALSE(p.is_null());
        if (e.width) {
            EXPECT_EQ(p.width(), e.width);
        }
        if (e.height) {
            EXPECT_EQ(p.height(), e.height);
        }
    }
}

TEST(Assets, PimberFramesHoldTheirAnchorsAndMatchInSize)
{
    for (const char* animation : {"running", "boosting", "charging", "gliding", "tumbling", "trail"}) {
        const bool trail = std::string(animation) == "trail";
        const PixelBuffer first = load(std::string("pimber/") + animation + "/1.png");
        for (const auto& name : numbered(std::string("pimber/") + animation + "/", 1, 8, ".png")) {
            SCOPED_TRACE(name);
            const PixelBuffer p = load(name);
            EXPECT_EQ(p.width(), first.width());
            EXPECT_EQ(p.height(), first.height());
            // the draw point and the turning point lie inside the frame
            const int need_x = trail ? 256 : 70, need_y = trail ? 128 : 122;
            EXPECT_GT(p.width(), need_x);
            EXPECT_GT(p.height(), need_y);
        }
    }
    // The running pimber stands on its draw point: something opaque just above (70, 122), and
    // nothing below the ground line but the soles.
    const PixelBuffer run = load("pimber/running/1.png");
    int opaque_above = 0, opaque_far_below = 0;
    for (int x = 40; x < 100; ++x) {
        opaque_above += alpha_at(run, x, 118) > 128;
        for (int y = 128; y < run.height(); ++y) opaque_far_below += alpha_at(run, x, y) > 128;
    }
    EXPECT_GT(opaque_above, 0);
    EXPECT_EQ(opaque_far_below, 0);
}

TEST(Assets, GlassPaneFillsTheBoxTheHitTestFeels)
{
    // The frame's bottom-left corner is drawn 90 px left of and 75 px below the plane's draw
    // point; a pimber meets the plane while its 77 px body overlaps x .. x + 64 and its feet are
    // from y - 128 to y + 50, that is while the body overlaps y - 128 .. y - 27. The pane fills
    // that band and nothing else: no glass where the pimber could stand without touching it.
    const PixelBuffer intact = load("glass/glass0.png");
    const int h = intact.height();
    ASSERT_GE(intact.width(), 90 + 64 + 30);
    ASSERT_GE(h, 75 + 128 + 12);
    const int point = h - 75, pane_top = point - 128, pane_bottom = point - 27;
    for (int y = pane_top + 2; y <= pane_bottom - 2; y += 4)
        for (int x = 92; x < 90 + 64 - 2; x += 4) EXPECT_GT(alpha_at(intact, x, y), 40) << x << "," << y;
    for (int x = 0; x < intact.width(); x += 2) {  // the caps stand at most 10 px beyond the pane
        for (int y = 0; y < pane_top - 10; ++y) EXPECT_EQ(alpha_at(intact, x, y), 0) << x << "," << y;
        for (int y = pane_bottom + 10; y < h; ++y) EXPECT_EQ(alpha_at(intact, x, y), 0) << x << "," << y;
    }
    for (int y = 0; y < h; y += 4) {  // and nothing beside it that the hit test would miss
        EXPECT_EQ(alpha_at(intact, 60, y), 0) << y;
        EXPECT_EQ(alpha_at(intact, 90 + 64 + 30, y), 0) << y;
    }
    // The shattering bursts from the pane: the first shatter frame is centred on it.
    for (const auto& name : numbered("glass/glass", 1, 4, ".png")) {
        const PixelBuffer p = load(name);
        EXPECT_EQ(p.width(), intact.width()) << name;
        EXPECT_EQ(p.height(), intact.height()) << name;
    }
    const PixelBuffer burst = load("glass/glass1.png");
    double weight = 0, row_sum = 0, column_sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < burst.width(); ++x) {
            const int a = alpha_at(burst, x, y);
            weight += a;
            row_sum += a * y;
            column_sum += a * x;
        }
    ASSERT_GT(weight, 0);
    EXPECT_NEAR(row_sum / weight, (pane_top + pane_bottom) / 2.0, 12);
    EXPECT_NEAR(column_sum / weight, 90 + 32, 16);
}

// The colour of one column of one band of the hill texture, averaged over the band's 512 rows:
// grass tufts and flowers average out, while a shift of the whole meadow's colour or a break in
// its stripes shows as a step between two columns.
struct ColumnColour {
    double channel[3];
};
ColumnColour column_colour(const PixelBuffer& hill, int band, int x)
{
    ColumnColour c{};
    for (int y = 0; y < 512; ++y)
        for (int k = 0; k < 3; ++k) c.channel[k] += channel(hill.rgba_at(x, band * 512 + y), 24 - 8 * k) / 512.0;
    return c;
}
double colour_step(const ColumnColour& a, const ColumnColour& b)
{
    double step = 0;
    for (int k = 0; k < 3; ++k) step += std::fabs(a.channel[k] - b.channel[k]);
    return step;
}

TEST(Assets, GroundLoopsEvery2048PxAcrossBothBands)
{
    // The terrain shows band A (rows 0..511) for the first 1024 px of every 2048 px of song and
    // band B (rows 512..1023) for the second: band A's column 1023 is followed by band B's column
    // 0, and B's 1023 by A's 0. A 2 px strip starting just below 1024 reads columns 1024 and 1025
    // of its own band, which must therefore carry on into the other band's columns 0 and 1.
    const PixelBuffer hill = load("hill.png");
    ASSERT_GE(hill.width(), 1026);
    ASSERT_EQ(hill.height(), 1024);
    for (int y = 0; y < 512; ++y) {
        for (int extra = 0; extra < 2; ++extra) {
            EXPECT_EQ(hill.rgba_at(1024 + extra, y), hill.rgba_at(extra, 512 + y)) << y;
            EXPECT_EQ(hill.rgba_at(1024 + extra, 512 + y), hill.rgba_at(extra, y)) << y;
        }
        EXPECT_EQ(alpha_at(hill, 500, y), 255) << y;  // ground is solid
        EXPECT_EQ(alpha_at(hill, 500, 512 + y), 255) << y;
    }
    // Each join is no harder than a step between neighbouring columns inside a band: at most
    // the step that 99 in 100 neighbouring pairs stay below.
    ColumnColour columns[2][1024];
    for (int band = 0; band < 2; ++band)
        for (int x = 0; x < 1024; ++x) columns[band][x] = column_colour(hill, band, x);
    std::vector<double> inside;
    for (int band = 0; band < 2; ++band)
        for (int x = 0; x + 1 < 1024; ++x) inside.push_back(colour_step(columns[band][x], columns[band][x + 1]));
    std::sort(inside.begin(), inside.end());
    const double usual = inside[inside.size() * 99 / 100];
    EXPECT_LE(colour_step(columns[0][1023], columns[1][0]), usual) << "band A into band B";
    EXPECT_LE(colour_step(columns[1][1023], columns[0][0]), usual) << "band B into band A";
}

TEST(Assets, LoopingLayersJoinAndLetTheSkyThrough)
{
    for (const char* layer : {"clouds.png", "sea.png"}) {
        SCOPED_TRACE(layer);
        const PixelBuffer p = load(layer);
        for (int x = 0; x < p.width(); x += 16) EXPECT_EQ(alpha_at(p, x, 0), 0) << x;  // sky shows above
        EXPECT_EQ(alpha_at(p, 1000, p.height() - 1), 255);                             // content below
        // The seam at 2048 -> 0 is no harder than a step inside the picture.
        long seam = 0, inside = 0;
        for (int y = 0; y < p.height(); ++y) {
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t a = p.rgba_at(p.width() - 1, y), b = p.rgba_at(0, y);
                const std::uint32_t c = p.rgba_at(1000, y), d = p.rgba_at(1001, y);
                seam += std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255));
                inside += std::abs(static_cast<int>((c >> shift) & 255) - static_cast<int>((d >> shift) & 255));
            }
        }
        EXPECT_LE(seam, inside * 3 + p.height() * 8);
    }
}

TEST(Assets, WordsEndBeforeWhatTheGameDrawsAfterThem)
{
    const struct {
        const char* name;
        int drawn_at_x, next_x;
    } words[] = {
        {"text/word_time.png", 320, 400},        // the progress bar's left end
        {"text/word_score.png", 10, 100},        // the score
        {"text/word_high-score.png", 825, 955},  // the stored best
    };
    for (const auto& w : words) EXPECT_LE(w.drawn_at_x + load(w.name).width(), w.next_x) << w.name;
}

// The contrast ratio of two colours by their relative luminance (1: none, 21: black on white).
double luminance(int r, int g, int b)
{
    auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

TEST(Assets, FinalScoreCoversTheFlyHintAndCarriesTheScore)
{
    // Both words are drawn at (300, 100), the final score's word over the fly hint when the song
    // ends on calm ground: it must be opaque wherever the hint shows.
    const PixelBuffer word = load("text/word_final-score.png"), hint = load("text/word_to-fly.png");
    int hint_pixels = 0;
    for (int y = 0; y < hint.height(); ++y)
        for (int x = 0; x < hint.width(); ++x) {
            if (alpha_at(hint, x, y) == 0) continue;
            ++hint_pixels;
            ASSERT_TRUE(x < word.width() && y < word.height()) << "the hint shows at " << x << "," << y;
            EXPECT_EQ(alpha_at(word, x, y), 255) << x << "," << y;
        }
    EXPECT_GT(hint_pixels, 0);
    // The score follows at x 450 on the baseline y 120 in 20 px type, dark green or red: where its
    // digits go (up to ten of them) the word is a plain opaque face they stand out on, so the
    // lettering ends before them.
    const double green = luminance(0, 100, 0), red = luminance(255, 0, 0);
    ASSERT_GE(word.width(), 450 + 130 - 300);
    for (int y = 104 - 100; y < 126 - 100; ++y)
        for (int x = 450 - 300; x < 450 + 130 - 300; ++x) {
            const std::uint32_t p = word.rgba_at(x, y);
            ASSERT_EQ(channel(p, 0), 255) << x << "," << y;
            const double face = luminance(channel(p, 24), channel(p, 16), channel(p, 8));
            EXPECT_GE(contrast(face, green), 3.0) << x << "," << y;
            EXPECT_GE(contrast(face, red), 3.0) << x << "," << y;
        }
}

TEST(Assets, TutorialKeysEndAboveTheFlipBubblesText)
{
    // The arrow keys are drawn at (759, 5); the flip bubble's text starts at screen row 92.
    EXPECT_LE(5 + load("menu/arrow_keys.png").height(), 92);
}

TEST(Assets, GlowsFadeOutInsideTheirImages)
{
    // A glow cut off by the image's edge shows as a straight line on the screen.
    std::vector<std::string> glowing = numbered("pimber/charging/", 1, 8, ".png");
    for (const char* button : {"play", "tutorial", "credits", "back"})
        glowing.push_back(std::string("menu/cloud_") + button + "1.png");
    for (const auto& name : glowing) {
        SCOPED_TRACE(name);
        const PixelBuffer p = load(name);
        int worst = 0;
        for (int x = 0; x < p.width(); ++x)
            worst = std::max({worst, alpha_at(p, x, 0), alpha_at(p, x, p.height() - 1)});
        for (int y = 0; y < p.height(); ++y)
            worst = std::max({worst, alpha_at(p, 0, y), alpha_at(p, p.width() - 1, y)});
        EXPECT_LE(worst, 16);
    }
}

TEST(Assets, BoostMeterFitsItsTube)
{
    // Drawn from the bottom-left at x 3: the fill's bottom at y 458 stretched to 325 px, the
    // tube's bottom at y 460; the tube must reach above the full fill's top at y 133.
    const PixelBuffer outline = load("boost/outline.png"), fill = load("boost/fill.png");
    EXPECT_GE(outline.height(), 460 - 133);
    EXPECT_LE(460 - outline.height(), 133);
    EXPECT_LE(fill.width(), outline.width());
    EXPECT_EQ(load("boost/sheen.png").height(), fill.height());
}

}  // namespace
