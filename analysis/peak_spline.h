// peak_spline.h — the smooth curve through every tenth peak of the song's envelope: the terrain's shape.
#pragma once
#include <vector>

struct EnvelopeEntry;

struct SplinePoint {
    float x = 0;  // song time, seconds
    float y = 0;  // the peak's running average, 0…1
};

// A cubic Hermite curve whose tangents come from relaxation sweeps that add the neighbouring
// tangents, so it swings further between its key points than a natural spline would.
// With one key point it is flat at that point's height; with none it is flat at 0.
class PeakSpline {
public:
    PeakSpline();  // fits the curve to the program-wide envelope
    explicit PeakSpline(const std::vector<EnvelopeEntry>& entries);
    explicit PeakSpline(std::vector<SplinePoint> key_points);  // through these points, x increasing
    ~PeakSpline();
    float value_at(float x) const;

    std::vector<SplinePoint> points;
    std::vector<float> tangents;

private:
    void fit_tangents();
};
