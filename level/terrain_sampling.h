// terrain_sampling.h — turning the terrain curve into terrain points, and marking the calm stretches.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "level/terrain_point.h"

// The first whole second that can hold no terrain: from 2^17 s on a float's spacing is 1/64 s, more
// than twice terrain_point_step_s, so the point time plus the step rounds back to itself and the
// second would never fill. (Up to there every step moves on: just below, the spacing is 1/128 s and
// the step rounds up to it.)
inline constexpr std::int64_t first_second_without_terrain = 131072;

// Whether the terrain of a song of this length (as the world is given it) can be laid whole: its last
// sampled second, trunc(length) − 2, lies before first_second_without_terrain, so the song lasts
// less than 131,074 s (36 h 24 min).
bool terrain_covers(float song_length);

// Points for the song's whole seconds but the last, terrain_point_step_s apart; the float steps
// restart at every whole second, so a second holds 200, 201 or 205 points. A song under 2 s gets
// none, and the terrain of a song too long for it ends before first_second_without_terrain.
std::vector<TerrainPoint> sample_terrain(float song_length, const std::function<float(float)>& curve);

// The points of one whole second, appended; a second from first_second_without_terrain on gets its
// first point only, where the step stops moving the time on.
void sample_terrain_second(std::int64_t second, const std::function<float(float)>& curve,
                           std::vector<TerrainPoint>& points);

// Heights vary little in a window of 1000 points (variance at most 361, i.e. 19 px) → all its points are calm.
void set_calm_flags(std::vector<TerrainPoint>& points);

// The variance of a window's heights, in the one-pass form the calm test uses.
float window_height_variance(const TerrainPoint* first, std::size_t count);
