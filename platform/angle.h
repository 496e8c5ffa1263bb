// angle.h — an angle that can be given in radians or degrees and normalised.
#pragma once

enum class AngleUnit { radians, degrees };

class Angle {
public:
    Angle() = default;
    Angle(float value, AngleUnit unit);
    static Angle from_radians(float r) { return Angle(r, AngleUnit::radians); }
    static Angle from_degrees(float d) { return Angle(d, AngleUnit::degrees); }

    float to_radians() const;
    float to_degrees() const { return degrees_; }
    // Into (−180°, 180°]: −180° comes out as +180°.
    Angle& normalize_180();
    // Into [0°, 360°).
    Angle& normalize();

private:
    float degrees_ = 0;
};
