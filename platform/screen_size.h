// screen_size.h — the game's drawing space: 1024 × 768 px, origin at the top left, y down. It is
// also the window's outer size, so strips along the right and bottom edges fall outside its client area.
// It sits with the platform layer because the offscreen graphic context takes it as its default size.
#pragma once

inline constexpr int screen_width = 1024;
inline constexpr int screen_height = 768;
