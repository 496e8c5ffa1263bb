// angle.cpp — conversion between radians and degrees, and the two normal ranges.
#include "platform/angle.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
}  // namespace

Angle::Angle(float value, AngleUnit unit)
    : degrees_(unit == AngleUnit::degrees ? value : float(double(value) * (180.0 / pi)))
{}

float Angle::to_radians() const { return float(double(degrees_) * (pi / 180.0)); }

Angle& Angle::normalize()
{
    if (!std::isfinite(degrees_)) {
        degrees_ = 0;
        return *this;
    }
    float d = std::fmod(degrees_, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative remainder plus 360 can round up to exactly 360 in single precision.
    if (d >= 360.0f || d == 0.0f) d = 0;  // also turns −0° into 0°
    degrees_ = d;
    return *this;
}

Angle& Angle::normalize_180()
{
    normalize();
    if (degrees_ > 180.0f) degrees_ -= 360.0f;
    return *this;
}
