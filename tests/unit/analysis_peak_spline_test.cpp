// The terrain curve: key points at every tenth peak, tangents from 100 relaxation sweeps, and a
// piecewise cubic whose section is chosen as a scan from the first key point would choose it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"

namespace {

// Wraps a list of key points into a curve through the constructor that takes them as they are,
// skipping peak selection.
PeakSpline spline_through(std::vector<SplinePoint> key_points) { return PeakSpline(std::move(key_points)); }

// Three entries per peak, one eightieth of a second apart, with the peak in the middle of each
// trio; peak_average is the entry's index over 1000, so each key point's height shows which entry
// it came from. For example, 21 peaks give 63 entries with peaks at 1, 4, …, 61.
std::vector<EnvelopeEntry> envelope_with_peaks(int peaks)
{
    std::vector<EnvelopeEntry> entries;
    for (int i = 0; i < peaks * 3; ++i) {
        EnvelopeEntry e;
        e.time = static_cast<float>(i) * 0.0125f;
        e.is_peak = i % 3 == 1;
        e.peak_average = static_cast<float>(i) / 1000;
        entries.push_back(e);
    }
    return entries;
}

// The section's end point the curve must use: the first key point after x, from the second on.
std::size_t scanned_section(const PeakSpline& curve, float x)
{
    // Starts at 1, so any x before the first key point uses the first section. NaN fails every
    // comparison and, like any x at or past the last key point, falls through to the last section.
    for (std::size_t i = 1; i < curve.points.size(); ++i)
        if (curve.points[i].x > x) return i;
    return curve.points.size() - 1;
}

// Cubic Hermite on t in 0…1, with tangents used per unit t and not scaled by the section's width.
// The sum is built in this order because it is compared bit for bit with value_at.
float hermite(const PeakSpline& c, std::size_t i, float x)
{
    const float x0 = c.points[i - 1].x, x1 = c.points[i].x, y0 = c.points[i - 1].y, y1 = c.points[i].y;
    const float m0 = c.tangents[i - 1], m1 = c.tangents[i];
    const float t = (x - x0) / (x1 - x0);
    const float c2 = 3 * (y1 - y0) - 2 * m0 - m1, c3 = 2 * (y0 - y1) + m0 + m1;
    const float a = y0 + m0 * t;
    const float b = a + c2 * (t * t);
    return b + c3 * (t * t * t);
}

}  // namespace

TEST(PeakSpline, TwoKeyPointsGetTangentsOfThreeAndTheirCubic)
{
    const PeakSpline curve = spline_through({{0, 0}, {1, 1}});
    ASSERT_EQ(curve.tangents.size(), 2u);
    EXPECT_EQ(curve.tangents[0], 3.0f);
    EXPECT_EQ(curve.tangents[1], 3.0f);
    // With y0 = 0, y1 = 1 and both tangents 3: c2 = 3 − 6 − 3 = −6 and c3 = −2 + 3 + 3 = 4. At t =
    // 0.25 this gives 0.75 − 0.375 + 0.0625 = 0.4375. At t = −0.5 it gives −1.5 − 1.5 − 0.5 =
    // −3.5, so the end sections extrapolate.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.4375f}, {0.5f, 0.5f}, {0.75f, 0.5625f}, {-0.5f, -3.5f}, {1.5f, 4.5f}, {0.0f, 0.0f}, {1.0f, 1.0f},
    };
    for (auto [x, value] : cases) EXPECT_EQ(curve.value_at(x), value) << x;
}

TEST(PeakSpline, TangentsAddTheirNeighboursUnlikeANaturalSpline)
{
    const PeakSpline four = spline_through({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    const float expected[] = {2, 1, -1, -2};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(four.tangents[i], expected[i], 1e-6) << i;

    const PeakSpline three = spline_through({{0, 0}, {1, 1}, {2, 0}});
    EXPECT_NEAR(three.tangents[0], 1.5f, 1e-6);
    EXPECT_NEAR(three.tangents[1], 0.0f, 1e-6);
    EXPECT_NEAR(three.tangents[2], -1.5f, 1e-6);
    // Tangents 1.5 and 0 give c2 = 0 and c3 = −0.5, so at t = 0.5 the value is 0.75 − 0.0625 =
    // 0.6875, the same on both sides by symmetry.
    EXPECT_NEAR(three.value_at(0.5f), 0.6875f, 1e-6);
    EXPECT_NEAR(three.value_at(1.5f), 0.6875f, 1e-6);
    EXPECT_EQ(three.value_at(1.0f), 1.0f);
}

TEST(PeakSpline, KeyPointsAtOneHeightGiveAFlatCurveEverywhere)
{
    const PeakSpline curve = spline_through({{0, 0.4f}, {2, 0.4f}, {3, 0.4f}, {7, 0.4f}});
    for (float m : curve.tangents) EXPECT_EQ(m, 0.0f);
    for (float x : {-10.0f, 0.0f, 1.0f, 2.5f, 7.0f, 30.0f}) EXPECT_EQ(curve.value_at(x), 0.4f) << x;
}

TEST(PeakSpline, KeyPointsAreTheFirstEleventhAndTwentyFirstPeaks)
{
    // Key points are the 1st, 11th and 21st peaks, so 10 peaks give one key point and 20 give two.
    const std::pair<int, std::size_t> cases[] = {{10, 1}, {11, 2}, {20, 2}, {21, 3}};
    for (auto [peaks, key_points] : cases) {
        const auto entries = envelope_with_peaks(peaks);
        const PeakSpline curve(entries);
        ASSERT_EQ(curve.points.size(), key_points) << peaks << " peaks";
        EXPECT_EQ(curve.tangents.size(), key_points);
        for (std::size_t k = 0; k < key_points; ++k) {
            // Each peak spans three entries, so ten peaks span 30.
            const EnvelopeEntry& peak = entries[1 + 30 * k];  // the (10k + 1)-th peak
            EXPECT_EQ(curve.points[k].x, peak.time);
            EXPECT_EQ(curve.points[k].y, peak.peak_average);
        }
    }
}

TEST(PeakSpline, FitsTheProgramWideEnvelopeByDefault)
{
    // The default constructor reads this shared envelope, so it is cleared afterwards to keep it
    // out of the other tests.
    envelope = envelope_with_peaks(21);
    const PeakSpline curve;
    EXPECT_EQ(curve.points.size(), 3u);
    envelope.clear();
}

TEST(PeakSpline, FewerThanTwoKeyPointsGiveAFlatCurve)
{
    const PeakSpline none(std::vector<SplinePoint>{});
    EXPECT_TRUE(none.tangents.empty());
    const PeakSpline one = spline_through({{2.5f, 0.3f}});
    ASSERT_EQ(one.tangents.size(), 1u);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float x : {-1.0f, 0.0f, 2.5f, 100.0f, nan}) {
        EXPECT_EQ(none.value_at(x), 0.0f) << x;
        EXPECT_EQ(one.value_at(x), 0.3f) << x;
    }
    // A silent song: no peaks, no key points.
    const PeakSpline silent(std::vector<EnvelopeEntry>(400));
    EXPECT_EQ(silent.value_at(1.0f), 0.0f);
}

TEST(PeakSpline, SectionIsTheOneALinearScanPicks)
{
    const PeakSpline curve =
        spline_through({{0.5f, 0.1f}, {1.25f, 0.8f}, {2.0f, 0.3f}, {4.0f, 0.9f}, {4.5f, 0.2f}, {9.0f, 0.6f}});
    std::vector<float> xs = {
        -5.0f, 0.0f, 9.0f, 20.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const SplinePoint& p : curve.points) {
        xs.push_back(p.x);
        // Values just either side of each key point probe both neighbouring sections at every
        // boundary.
        xs.push_back(std::nextafter(p.x, -1e9f));
        xs.push_back(std::nextafter(p.x, 1e9f));
    }
    for (float x = -1.0f; x < 10.0f; x += 0.005f) xs.push_back(x);
    for (float x : xs) {
        const float expected = hermite(curve, scanned_section(curve, x), x);
        const float got = curve.value_at(x);
        // At infinite x the cubic can give NaN, which never equals itself, so it is matched by
        // kind.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got)) << x;
        else
            EXPECT_EQ(got, expected) << x;
    }
    // Each key point's own time gives its height exactly, from the section that starts there;
    // the last one ends the last section, at t = 1.
    for (std::size_t k = 0; k + 1 < curve.points.size(); ++k)
        EXPECT_EQ(curve.value_at(curve.points[k].x), curve.points[k].y) << k;
    // At t = 1 the sum can round away from 0.6 itself, hence the tolerance.
    EXPECT_NEAR(curve.value_at(9.0f), 0.6f, 1e-6);
    // Not a number: the last section, as the scan finds no later key point.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(curve.value_at(nan)));
}
