// One band's peak detector: the band's strongest bin against its minimum level and the mean of
// its recent maxima, with a history of at most 24 values between calls.
#include <gtest/gtest.h>

#include <deque>

#include "analysis/band_detector.h"
#include "analysis/spectrum.h"

namespace {

struct Verdicts {
    int calls = 0;
    int hits = 0;
    std::function<void(bool)> callback()
    {
        return [this](bool hit) {
            ++calls;
            hits += hit;
        };
    }
};

void set_band(const BandLimits& band, float maximum)
{
    for (int i = 0; i < spectrum_bins; ++i) spectrum[i].magnitude = 0;
    spectrum[band.first_bin].magnitude = maximum / 2;
    spectrum[band.end_bin - 1].magnitude = maximum;
}

// Runs the band's detector once with the given maximum; true on a hit.
bool detect(const BandLimits& band, std::deque<float>& history, float maximum)
{
    Verdicts v;
    set_band(band, maximum);
    detect_band_peak(band.first_bin, band.end_bin, history, band.min_level, band.factor, v.callback());
    EXPECT_EQ(v.calls, 1);
    return v.hits == 1;
}

}  // namespace

TEST(BandDetector, TableMatchesTheBands)
{
    const int first[] = {0, 6, 11, 41, 103, 226}, end[] = {5, 10, 40, 102, 225, 1024};
    const float label_x[] = {75, 270, 400, 570, 690, 810};
    for (int b = 0; b < 6; ++b) {
        EXPECT_EQ(band_table[b].first_bin, first[b]);
        EXPECT_EQ(band_table[b].end_bin, end[b]);
        EXPECT_EQ(band_table[b].min_level, b == 0 ? 150.0f : 30.0f);
        EXPECT_EQ(band_table[b].factor, b == 0 ? 2.0f : 4.0f);
        EXPECT_EQ(band_table[b].label_x, label_x[b]);
    }
}

TEST(BandDetector, FirstCallNeverHits)
{
    for (const BandLimits& band : band_table) {
        std::deque<float> history;
        EXPECT_FALSE(detect(band, history, 5000));
        EXPECT_EQ(history.size(), 1u);
    }
}

TEST(BandDetector, NeverHitsOnTwoCallsInARow)
{
    for (const BandLimits& band : band_table) {
        std::deque<float> history;
        for (int i = 0; i < 10; ++i) detect(band, history, 1);
        ASSERT_TRUE(detect(band, history, 1000));
        for (float next : {1000.0f, 5000.0f, 1e6f}) {
            std::deque<float> copy = history;
            EXPECT_FALSE(detect(band, copy, next)) << next;
        }
    }
}

TEST(BandDetector, BandZeroHitsAtTwiceTheMeanAndRestartsItsHistory)
{
    std::deque<float> history(24, 50.0f);
    EXPECT_TRUE(detect(band_table[0], history, 300));  // mean 60: 300 ≥ 150 and ≥ 120
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front(), 300.0f);
    EXPECT_FALSE(detect(band_table[0], history, 400));  // mean 350
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(history.front(), 400.0f);

    std::deque<float> quiet(24, 50.0f);
    EXPECT_FALSE(detect(band_table[0], quiet, 149));  // under the minimum level
}

TEST(BandDetector, BandOneHitsAtExactlyItsMinimumAndFourTimesTheMean)
{
    std::deque<float> history(24, 6.5625f);
    EXPECT_TRUE(detect(band_table[1], history, 30));  // mean 7.5; both comparisons inclusive
    std::deque<float> higher(24, 6.6f);
    EXPECT_FALSE(detect(band_table[1], higher, 30));
}

TEST(BandDetector, HistoryHoldsAtMost24ValuesBetweenCalls)
{
    std::deque<float> history;
    for (int i = 0; i < 40; ++i) {
        detect(band_table[2], history, 10);
        EXPECT_EQ(history.size(), std::min<std::size_t>(i + 1, 24));
    }
    // The mean covers the new value and all 24 kept ones: 25 values.
    std::deque<float> full(24, 10.0f);
    full.back() = 0.0f;  // the oldest would still count toward the mean
    // mean of {m, 23 × 10, 0} for m = 80: (80 + 230) / 25 = 12.4; 80 ≥ 49.6 hits.
    EXPECT_TRUE(detect(band_table[2], full, 80));
    std::deque<float> kept(24, 10.0f);
    detect(band_table[2], kept, 10);
    EXPECT_EQ(kept.size(), 24u);
}

TEST(BandDetector, OnlyTheBandsOwnBinsCount)
{
    std::deque<float> history(24, 0.0f);
    for (int i = 0; i < spectrum_bins; ++i) spectrum[i].magnitude = 0;
    spectrum[5].magnitude = 1000;   // between bands 0 and 1
    spectrum[10].magnitude = 1000;  // between bands 1 and 2
    Verdicts v;
    detect_band_peak(6, 10, history, 30, 4, v.callback());
    EXPECT_EQ(v.hits, 0);
    EXPECT_EQ(history.front(), 0.0f);
}

TEST(BandDetector, AllZeroBinsNeverHit)
{
    for (const BandLimits& band : band_table) {
        std::deque<float> history;
        for (int i = 0; i < 30; ++i) EXPECT_FALSE(detect(band, history, 0));
    }
}
