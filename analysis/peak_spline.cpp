#include "analysis/peak_spline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/envelope.h"

namespace {
constexpr int relaxation_sweeps = 100;
constexpr int peaks_per_key_point = 10;
}  // namespace

PeakSpline::PeakSpline() : PeakSpline(envelope) {}

PeakSpline::PeakSpline(const std::vector<EnvelopeEntry>& entries)
{
    int c = 0;
    for (const EnvelopeEntry& entry : entries) {
        if (!entry.is_peak) continue;
        if (c == 0) points.push_back({entry.time, entry.peak_average});
        c = (c + 1) % peaks_per_key_point;
    }
    fit_tangents();
}

PeakSpline::PeakSpline(std::vector<SplinePoint> key_points) : points(std::move(key_points)) { fit_tangents(); }

PeakSpline::~PeakSpline() = default;

void PeakSpline::fit_tangents()
{
    const std::size_t n = points.size();
    tangents.assign(n, 0.0f);
    // One key point or none: the curve is flat, so every tangent stays 0.
    if (n < 2) return;
    std::vector<float> prev(n, 0.0f);
    auto y = [&](std::size_t i) { return static_cast<double>(points[i].y); };
    for (int sweep = 0; sweep < relaxation_sweeps; ++sweep) {
        // Each sweep reads only the one before it, never tangents of its own.
        tangents[0] = static_cast<float>((3.0 * (y(1) - y(0)) + prev[1]) * 0.5);
        for (std::size_t i = 1; i + 1 < n; ++i)
            tangents[i] = static_cast<float>((3.0 * (y(i + 1) - y(i - 1)) + prev[i - 1] + prev[i + 1]) * 0.25);
        tangents[n - 1] = static_cast<float>((3.0 * (y(n - 1) - y(n - 2)) + prev[n - 2]) * 0.5);
        prev = tangents;
    }
}

float PeakSpline::value_at(float x) const
{
    const std::size_t n = points.size();
    if (n == 0) return 0.0f;
    if (n == 1) return points[0].y;

    // The first key point after x, from the second on; the last section when there is none
    // (x at or past the last key point, or not a number). A binary search finds what a scan
    // from the start would, since the key points' x increase.
    std::size_t i = n - 1;
    if (!std::isnan(x)) {
        const auto after = std::upper_bound(points.begin() + 1, points.end(), x,
                                            [](float v, const SplinePoint& p) { return v < p.x; });
        if (after != points.end()) i = static_cast<std::size_t>(after - points.begin());
    }

    const float x0 = points[i - 1].x, x1 = points[i].x;
    const float y0 = points[i - 1].y, y1 = points[i].y;
    const float m0 = tangents[i - 1], m1 = tangents[i];
    // Not clamped: outside the key points the end sections' cubics carry on.
    const float t = (x - x0) / (x1 - x0);
    const float c2 = 3 * (y1 - y0) - 2 * m0 - m1;
    const float c3 = 2 * (y0 - y1) + m0 + m1;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float a = y0 + m0 * t;
    const float b = a + c2 * t2;
    const float result = b + c3 * t3;
    return result;
}
