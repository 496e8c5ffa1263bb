// The six detectors over the spectrum and the per-frame analysis: look-ahead verdicts land in
// peak_map, current hits write "Peak!", and a song's kick drums reach band 0 ahead of the clock.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/band_detection.h"
#include "analysis/band_detector.h"
#include "analysis/envelope.h"
#include "analysis/spectrum.h"
#include "analysis/update_analysis.h"
#include "platform/graphic_context.h"
#include "shell/common/dev_settings.h"
#include "support/analysis_fixtures.h"
#include "support/offscreen_pictures.h"
#include "support/program_state.h"
#include "tools/song_synth/song_synth.h"

namespace {

void fill_spectrum(float magnitude)
{
    for (int i = 0; i < spectrum_bins; ++i) spectrum[i].magnitude = magnitude;
}

// Fills the mode's histories with zeros, so the next strong spectrum hits in every band.
void quieten(int mode, GraphicContext& gc)
{
    fill_spectrum(0);
    for (int i = 0; i < 30; ++i) detect_all_bands(mode, gc);
}

bool is_dark(std::uint32_t rgba) { return offscreen::red_of(rgba) < 128 && offscreen::green_of(rgba) < 128; }

class BandDetection : public ::testing::Test {
protected:
    void SetUp() override
    {
        gc = GraphicContext::offscreen();
        gc.clear(Colour::white);
        reset_program_state();
    }
    void TearDown() override { reset_program_state(); }
    GraphicContext gc;
};

}  // namespace

TEST_F(BandDetection, LookAheadPassWritesEveryBandIntoPeakMap)
{
    quieten(1, gc);
    ASSERT_EQ(peak_map.size(), 6u);
    for (const auto& [band, hit] : peak_map) EXPECT_FALSE(hit);
    fill_spectrum(1000);
    detect_all_bands(1, gc);
    for (const auto& [band, hit] : peak_map) EXPECT_TRUE(hit) << static_cast<int>(band);
    detect_all_bands(1, gc);  // never two hits in a row
    for (const auto& [band, hit] : peak_map) EXPECT_FALSE(hit) << static_cast<int>(band);
}

TEST_F(BandDetection, CurrentPassLeavesPeakMapAloneAndKeepsItsOwnHistories)
{
    quieten(1, gc);
    quieten(0, gc);
    fill_spectrum(1000);
    detect_all_bands(1, gc);
    ASSERT_TRUE(peak_map[music::FreqRange::band_0]);
    // The current pass's histories were not touched by the hit above: it hits too, and peak_map
    // keeps the look-ahead verdicts.
    show_spectrum_view = true;
    detect_all_bands(0, gc);
    for (const auto& [band, hit] : peak_map) EXPECT_TRUE(hit);
    EXPECT_GT(offscreen::count_where(gc, is_dark), 0);
}

TEST_F(BandDetection, PeakMarksAreWrittenAtEachBandsPlaceWhileTheViewIsOn)
{
    quieten(0, gc);
    show_spectrum_view = true;
    fill_spectrum(0);
    spectrum[2].magnitude = 1000;  // band 0 alone
    detect_all_bands(0, gc);
    const offscreen::PixelBox box = offscreen::box_where(gc, is_dark);
    ASSERT_FALSE(box.empty());
    // Drawn from the baseline at (75, 200): the text lies right of 75 and ends at about 200.
    EXPECT_GE(box.left, 75);
    EXPECT_LT(box.left, 80);
    EXPECT_LT(box.right, 75 + 80);
    EXPECT_LE(box.bottom, 206);
    EXPECT_GE(box.top, 180);
    EXPECT_EQ(gc.read_pixel(box.left + 2, box.top + 2) & 0xFFu, 0xFFu);
}

TEST_F(BandDetection, WithTheViewOffHitsDrawNothingButStillResetTheirHistories)
{
    quieten(0, gc);
    fill_spectrum(1000);
    detect_all_bands(0, gc);  // hits in every band, unseen
    EXPECT_EQ(offscreen::count_where(gc, is_dark), 0);
    show_spectrum_view = true;
    detect_all_bands(0, gc);  // the hit above reset the histories: no second hit in a row
    EXPECT_EQ(offscreen::count_where(gc, is_dark), 0);
}

TEST_F(BandDetection, UpdateWithBothViewsOffDrawsNothingButAdvancesTheDetectors)
{
    analysis_fixtures::build_from(std::vector<std::int16_t>(88200 * 6, 0), 44100, 2);
    quieten(1, gc);
    fill_spectrum(1000);
    update_analysis(gc, 0.5f);  // both analyses run on silence: all verdicts false
    EXPECT_EQ(offscreen::count_where(gc, [](std::uint32_t c) { return c != 0xFFFFFFFFu; }), 0);
    ASSERT_EQ(peak_map.size(), 6u);
    for (const auto& [band, hit] : peak_map) EXPECT_FALSE(hit);

    // Past the point where the look-ahead window fits, its detectors see what the current pass
    // left the frame before: here a strong spectrum, so every band hits.
    quieten(1, gc);
    fill_spectrum(1000);
    update_analysis(gc, 5.5f);
    for (const auto& [band, hit] : peak_map) EXPECT_TRUE(hit);
}

TEST_F(BandDetection, KickDrumsHitBandZeroInTheLookAheadPassAheadOfTheClock)
{
    song_synth::SongPlan plan;
    plan.length_s = 14;
    plan.noise_amplitude = 0.01;
    const double kicks[] = {5.0, 7.5, 9.25, 11.0};
    for (double k : kicks) {
        song_synth::Hit hit;
        hit.time_s = k;
        hit.kind = song_synth::HitKind::kick;
        hit.frequency_hz = 120;
        hit.amplitude = 0.9;
        hit.decay_s = 0.1;
        plan.hits.push_back(hit);
    }
    analysis_fixtures::build_from(song_synth::to_s16(song_synth::render(plan)), 44100, 2);

    std::vector<float> hit_times;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        const float t = static_cast<float>(frame / 60.0);
        update_analysis(gc, t);
        if (peak_map[music::FreqRange::band_0]) hit_times.push_back(t);
    }
    // visible_seconds − 1 = 3 s ahead: the hit enters the 4096-value window (46 ms) just before.
    for (double k : kicks) {
        int near = 0;
        for (float t : hit_times)
            if (t >= k - 3 - 0.08 && t <= k - 3 + 0.03) ++near;
        EXPECT_EQ(near, 1) << "kick at " << k;
    }
    for (float t : hit_times) {
        bool close = false;
        for (double k : kicks) close = close || std::fabs(t - (k - 3)) < 0.1;
        EXPECT_TRUE(close) << "band 0 hit at " << t << " with no kick 3 s later";
    }
}
