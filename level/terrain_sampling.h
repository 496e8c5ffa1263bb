// terrain_sampling.h — turning the terrain curve into terrain points, and marking the calm stretches.
#pragma once
#include <functional>
#include <vector>
#include "level/terrain_point.h"

// Points for the song's whole seconds but the last, 0.005 s apart; the float steps restart at every
// whole second, so a second holds 200, 201 or 205 points. A song under 2 s gets none.
std::vector<TerrainPoint> sample_terrain(float song_length, const std::function<float(float)>& curve);

// Heights vary little in a window of 1000 points (variance at most 361, i.e. 19 px) → all its points are calm.
void set_calm_flags(std::vector<TerrainPoint>& points);

// The variance of a window's heights, in the one-pass form the calm test uses.
float window_height_variance(const TerrainPoint* first, std::size_t count);
