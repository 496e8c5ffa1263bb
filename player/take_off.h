// take_off.h — the pimber's take-off rule: where a boosting pimber on the ground leaves it.
#pragma once

class Ground;

// rad: ground rising (or falling) more steeply than this is a climb (or a down slope); on the
// ground the pimber's angle is the slope under it.
inline constexpr float climb_angle = 0.17f;
// How far ahead of the pimber the take-off rule looks for the ground bending down.
inline constexpr float take_off_look_ahead_px = 10;

// Climbing steeper than climb_angle at a crest: the slope take_off_look_ahead_px ahead of x exceeds
// the slope at x by more than 0.05 rad.
bool is_take_off_crest(const Ground& ground, float x, float angle);
