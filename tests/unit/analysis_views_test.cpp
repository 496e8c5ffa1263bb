// The analysis debug views: spectrum bars hanging from the top edge in six colour groups, and the
// envelope graph with its axes, blue levels and orange peak chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/envelope.h"
#include "analysis/envelope_view.h"
#include "analysis/spectrum.h"
#include "analysis/spectrum_view.h"
#include "analysis/update_analysis.h"
#include "platform/colour.h"
#include "platform/graphic_context.h"
#include "shell/common/dev_settings.h"
#include "support/analysis_fixtures.h"
#include "support/offscreen_pictures.h"
#include "support/program_state.h"
#include "support/test_pictures.h"
#include "tools/song_synth/song_synth.h"

namespace {

std::uint32_t rgba(const Colour& c)
{
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

bool column_has(const GraphicContext& gc, float x, int y, const Colour& colour)
{
    for (int dx = -1; dx <= 2; ++dx)
        if (gc.read_pixel(static_cast<int>(x) + dx, y) == rgba(colour)) return true;
    return false;
}

bool is_not_white(std::uint32_t c) { return c != 0xFFFFFFFFu; }

std::vector<EnvelopeEntry> steady_envelope(std::size_t n, float level, float peak_average)
{
    std::vector<EnvelopeEntry> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        entries[i].time = static_cast<float>(i + 1) / 80;
        entries[i].level = level;
        entries[i].is_peak = i % 4 == 2;
        entries[i].peak_average = peak_average;
    }
    return entries;
}

class AnalysisViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        gc = GraphicContext::offscreen();
        gc.clear(Colour::white);
        reset_program_state();
    }
    void TearDown() override
    {
        reset_program_state();
        envelope.clear();
    }
    GraphicContext gc;
};

}  // namespace

TEST_F(AnalysisViews, SpectrumBarsHangFromTheTopInTheColourOfTheirBinGroup)
{
    analysis_fixtures::build_from(std::vector<std::int16_t>(44100 * 2, 0), 44100, 1);
    analyze_spectrum_at(0.1f);
    for (int i = 0; i < spectrum_bins; ++i) spectrum[i].magnitude = 100;
    draw_spectrum_view(gc);
    const std::pair<int, const Colour*> cases[] = {
        {3, &Colour::red},     {8, &Colour::blue},     {20, &Colour::green},
        {70, &Colour::purple}, {150, &Colour::orange}, {500, &Colour::salmon},
    };
    for (auto [bin, colour] : cases) {
        EXPECT_TRUE(column_has(gc, spectrum[bin].position, 50, *colour)) << bin;
        EXPECT_FALSE(column_has(gc, spectrum[bin].position, 110, *colour)) << bin;  // bars end at 100
    }
    // Nothing for bin 0, which lies at negative infinity; bin 1 stands at x = 0.
    EXPECT_TRUE(column_has(gc, 0, 50, Colour::red));
}

TEST_F(AnalysisViews, EnvelopeViewDrawsAxesLevelsAndThePeakChain)
{
    envelope = steady_envelope(800, 0.5f, 0.6f);
    draw_envelope_view(gc, 2.0f);
    EXPECT_EQ(gc.read_pixel(5, 30), rgba(Colour::black));     // vertical axis
    EXPECT_EQ(gc.read_pixel(600, 105), rgba(Colour::black));  // horizontal axis
    EXPECT_EQ(gc.read_pixel(500, 155), rgba(Colour::blue));   // levels below the axis
    EXPECT_TRUE(column_has(gc, 500, 45, Colour::orange) ||
                column_has(gc, 500, 44, Colour::orange));  // averages above it
    const offscreen::PixelBox blue = offscreen::box_where(gc, [](std::uint32_t c) { return c == rgba(Colour::blue); });
    EXPECT_LE(blue.left, 6);
    EXPECT_GE(blue.right, 1004);  // a full window spans 1000 pixels
}

TEST_F(AnalysisViews, EnvelopeViewShowsOnlyTheAxesOutsideTheSong)
{
    const auto axes_only = [&](float t, float seconds, std::size_t entries) {
        gc.clear(Colour::white);
        envelope = steady_envelope(entries, 0.5f, 0.6f);
        visible_seconds = seconds;
        draw_envelope_view(gc, t);
        return offscreen::count_where(gc, [](std::uint32_t c) { return c == rgba(Colour::blue); }) == 0 &&
               offscreen::count_where(gc, [](std::uint32_t c) { return c == rgba(Colour::black); }) > 0;
    };
    EXPECT_TRUE(axes_only(0.7f, 4, 800));      // the world's time is more than one entry before 0
    EXPECT_FALSE(axes_only(0.745f, 4, 800));   // between -1/80 and 0: starts at entry 0
    EXPECT_TRUE(axes_only(12.0f, 4, 800));     // start past the last entry
    EXPECT_TRUE(axes_only(2.0f, -1, 800));     // a negative span
    EXPECT_TRUE(axes_only(2.0f, 0.01f, 800));  // W = 0
    EXPECT_TRUE(axes_only(0.8f, 4, 1));        // a single entry has no segment
    EXPECT_TRUE(axes_only(0.8f, 4, 0));
}

TEST_F(AnalysisViews, ShorterSpanStretchesFewerSegmentsOverTheSameWidth)
{
    // At t = 2 s the window starts at entry 99 (1.25 s, the world's time); 60 entries on, one level
    // points up to y = 15. With W = trunc(80 × span) segments over 1000 px, it stands 1000 × 60 / W
    // px right of the axis, while the window ends at x = 1005 whatever the span.
    envelope = steady_envelope(800, 0.5f, 0.6f);
    envelope[99 + 60].level = -0.9f;
    const std::pair<float, double> cases[] = {{4.0f, 192.5}, {3.75f, 205}, {2.0f, 380}, {1.0f, 755}};
    for (auto [span, spike_x] : cases) {
        SCOPED_TRACE(span);
        gc.clear(Colour::white);
        visible_seconds = span;
        draw_envelope_view(gc, 2.0f);
        const auto blue = [](std::uint32_t c) { return c == rgba(Colour::blue); };
        const offscreen::PixelBox all = offscreen::box_where(gc, blue);
        EXPECT_GE(all.right, 1004);
        EXPECT_LE(all.right, 1007);
        // The tip: the blue above y = 40, where nothing else of the levels reaches.
        int left = 1024, right = -1;
        for (int y = 10; y < 40; ++y)
            for (int x = 0; x < 1024; ++x)
                if (blue(gc.read_pixel(x, y))) left = std::min(left, x), right = std::max(right, x);
        ASSERT_GE(right, left) << "no spike drawn";
        EXPECT_NEAR((left + right) / 2.0, spike_x, 2);
    }
}

TEST_F(AnalysisViews, UpdateDrawsTheViewsOverARealLookingSong)
{
    const song_synth::SongPlan plan = song_synth::demo_song(20);
    analysis_fixtures::build_from(song_synth::to_s16(song_synth::render(plan)), 44100, 2);
    show_spectrum_view = true;
    for (float t = 5.0f; t < 6.0f; t += 1.0f / 60) update_analysis(gc, t);
    gc.clear(Colour::white);
    update_analysis(gc, 6.0f);
    test_pictures::keep(gc, "analysis_spectrum_view.png");
    for (const Colour* colour : {&Colour::red, &Colour::green, &Colour::salmon})
        EXPECT_GT(offscreen::count_where(gc, [&](std::uint32_t c) { return c == rgba(*colour); }), 0);
    const offscreen::PixelBox bars = offscreen::box_where(gc, is_not_white);
    EXPECT_EQ(bars.top, 0);  // hanging from the top edge

    show_spectrum_view = false;
    show_envelope_view = true;
    gc.clear(Colour::white);
    update_analysis(gc, 6.0f);
    test_pictures::keep(gc, "analysis_envelope_view.png");
    EXPECT_GT(offscreen::count_where(gc, [](std::uint32_t c) { return c == rgba(Colour::blue); }), 100);
    EXPECT_GT(offscreen::count_where(gc, [](std::uint32_t c) { return c == rgba(Colour::orange); }), 10);
    // Nothing of the envelope below y = 206 or right of x = 1006.
    const offscreen::PixelBox drawn = offscreen::box_where(gc, is_not_white);
    EXPECT_LE(drawn.bottom, 207);
    EXPECT_LE(drawn.right, 1007);
}
