/*
 * Moves the world's vertical scroll up while flying and down otherwise, clamped to 0…400.
 */
#include "level/camera_lift.h"

float camera_lift = 0;

namespace {
constexpr double rise_px_per_s = 1000;
constexpr double fall_px_per_s = 250;
constexpr float highest_lift = 400;
}  // namespace

void update_camera_lift(bool flying, float dt)
{
    const double rate = flying ? rise_px_per_s : -fall_px_per_s;
    // E.g. falling from 10 with dt 0.1 gives 10 − 25 = −15, clamped to 0.
    camera_lift = static_cast<float>(camera_lift + dt * rate);
    if (camera_lift > highest_lift)
        camera_lift = highest_lift;
    else if (camera_lift < 0)
        camera_lift = 0;
}
