// ground.h — what the pimber reads of the level it runs on: the surface under a screen x and
// whether the current terrain point is calm. The world answers both; the pimber knows no more of it.
#pragma once
#include "player/surface_info.h"

class Ground {
public:
    // The ground under screen x: its screen y, its slope and the camera lift.
    virtual SurfaceInfo surface_at(float x) const = 0;
    // Whether the world's current terrain point is calm; false in a world without terrain.
    virtual bool current_point_calm() const = 0;

protected:
    ~Ground() = default;
};
