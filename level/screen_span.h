// screen_span.h — how many seconds of terrain the level spreads across the screen's 1024 px.
#pragma once
#include <limits>

// The screen x of a terrain point past the last one: no place on (or near) the screen.
inline constexpr float no_screen_position = std::numeric_limits<float>::max();

// visible_seconds while it is above 0. The developer keys can drive it to 0 or below, where a span
// means nothing; the level then keeps working with the smallest step of those keys, 0.25 s, so no
// screen position is ever infinite and no loop over the screen runs away.
float effective_visible_seconds();
