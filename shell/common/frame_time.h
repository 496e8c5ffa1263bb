// frame_time.h — the frame clock: the song time of this frame and the step since the last one.
#pragma once
#include <cstdint>

struct FrameTime {
    float t = 0;   // seconds
    float dt = 0;  // seconds; 0 when the position went back
};

// The world's time trails the frame clock by this much (never below 0): the terrain at the screen's
// left edge is the song of that long ago. The envelope view's graph starts there too.
inline constexpr float world_lag_s = 0.75f;

// Reads the clock for a new frame from the song's play position in milliseconds.
void advance_frame_time(FrameTime& frame_time, std::uint32_t play_position_ms);
