// parallax_layer.h — the far cloud layer and the mid sea layer: 2048-px loops scrolled at a fraction
// of the terrain's speed, drawn as one band 512 px high across the screen.
#pragma once
#include <vector>
#include "platform/rect.h"

struct ImageDraw {
    Rectf src;
    Rectf dest;
};

// The layer's offset in its loop, in [0, 2048): scroll position × speed × factor, reduced.
// Ends for any input; one that is not a finite, non-negative number counts as 0.
float layer_offset(float scroll_position_s, float px_per_s, float factor);

// One draw, or two where the loop wraps inside the screen; the band's top at y = 256 + vertical_offset.
std::vector<ImageDraw> layer_draws(float offset, float vertical_offset);
