/*
 * Turns the song's millisecond play position into seconds; a backward jump gives dt 0.
 */
#include "shell/common/frame_time.h"

void advance_frame_time(FrameTime& frame_time, std::uint32_t play_position_ms)
{
    const float t = static_cast<float>(static_cast<double>(play_position_ms) / 1000.0);
    frame_time.dt = frame_time.t <= t ? t - frame_time.t : 0.0f;
    frame_time.t = t;
}
