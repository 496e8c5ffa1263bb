// surface_info.h — what the surface query answers: the ground's screen y, its slope and the camera lift.
#pragma once

struct SurfaceInfo {
    float surface_y = 0;  // screen y of the ground, without the camera lift
    float slope = 0;      // radians, positive clockwise: negative where the ground rises to the right
    float lift = 0;       // camera_lift at the time of the query
};
