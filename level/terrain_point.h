// terrain_point.h — one sample of the terrain: song time, height above the bottom edge, calm flag.
#pragma once

// Nominally: seconds of 201 or 205 points put a point of time t near, not on, index t × 200.
inline constexpr int terrain_points_per_second = 200;

struct TerrainPoint {
    float time = 0;    // seconds
    float height = 0;  // pixels above the bottom edge; screen y = 768 − height
    bool calm = false;
};
