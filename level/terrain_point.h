// terrain_point.h — one sample of the terrain: song time, height above the bottom edge, calm flag.
#pragma once

struct TerrainPoint {
    float time = 0;    // seconds
    float height = 0;  // pixels above the bottom edge; screen y = 768 − height
    bool calm = false;
};
