// peak_spline.h — the smooth curve through every tenth peak of the song's envelope: the terrain's shape.
#pragma once
#include <vector>

struct SplinePoint {
    float x = 0;  // song time, seconds
    float y = 0;  // the peak's running average, 0…1
};

class PeakSpline {
public:
    PeakSpline();  // fits the curve to the program-wide envelope
    ~PeakSpline();
    float value_at(float x) const;

    std::vector<SplinePoint> points;
    std::vector<float> tangents;
};
