// terrain_strips.h — the terrain as 2-px strips of "hill.png", one per point at least 1 px from the
// last strip, the texture fixed to the song position and switching bands every 1024 px.
#pragma once
#include <vector>
#include "level/parallax_layer.h"

class World;

// The strips of this frame, left to right, each reaching from the ground line down to the bottom
// edge, moved down by the camera lift.
std::vector<ImageDraw> terrain_strips(const World& world, float px_per_s, float visible_span_s, float lift);
