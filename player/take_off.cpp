#include "player/take_off.h"

#include "player/ground.h"

namespace {
const float climb_angle = 0.17f;  // steeper than this counts as a climb
const float crest_bend = 0.05f;   // rad: how much more the ground 10 px ahead must fall
const float look_ahead_px = 10;
}  // namespace

bool is_take_off_crest(const Ground& ground, float x, float angle)
{
    if (!(angle < -climb_angle)) return false;
    const SurfaceInfo here = ground.surface_at(x);
    const SurfaceInfo ahead = ground.surface_at(x + look_ahead_px);
    return here.slope - ahead.slope < -crest_bend;
}
