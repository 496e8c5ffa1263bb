// camera_lift.h — the world's vertical scroll: up at 1000 px/s while the pimber flies, down at 250 px/s.
#pragma once

// The world's vertical scroll in pixels, 0…400, rising while the pimber flies.
extern float camera_lift;

// One frame's step of camera_lift, kept within 0…400.
void update_camera_lift(bool flying, float dt);
