// take_off.h — the pimber's take-off rule: where a boosting pimber on the ground leaves it.
#pragma once

class Ground;

// Climbing steeper than 0.17 rad (the pimber's angle on the ground is the slope under it) at a
// crest: the slope 10 px ahead of x exceeds the slope at x by more than 0.05 rad.
bool is_take_off_crest(const Ground& ground, float x, float angle);
