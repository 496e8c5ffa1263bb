// terrain_point.h — one sample of the terrain: song time, height above the bottom edge, calm flag.
#pragma once

// Nominally: seconds of 201 or 205 points put a point of time t near, not on, index t × 200.
inline constexpr int terrain_points_per_second = 200;
// The time from one point to the next: the float nearest 1/200 s, 0.00499999989. Summed in single
// precision it makes some seconds hold 201 or 205 points.
inline constexpr float terrain_point_step_s = 1.0f / terrain_points_per_second;

struct TerrainPoint {
    float time = 0;    // seconds
    float height = 0;  // pixels above the bottom edge; screen y = 768 − height
    bool calm = false;
};
