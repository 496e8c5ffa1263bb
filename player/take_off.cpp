#include "player/take_off.h"

#include "player/ground.h"

namespace {
const float crest_bend = 0.05f;  // rad: how much more the ground ahead must fall
}  // namespace

bool is_take_off_crest(const Ground& ground, float x, float angle)
{
    if (!(angle < -climb_angle)) return false;
    const SurfaceInfo here = ground.surface_at(x);
    const SurfaceInfo ahead = ground.surface_at(x + take_off_look_ahead_px);
    return here.slope - ahead.slope < -crest_bend;
}
