// slow_motion.h — the slow-motion effect: while F9 has it on, the song (and with it the whole game)
// slows while the pimber's nose is raised, and comes back to normal speed afterwards.
#pragma once
#include <optional>

class Player;
class Sound;
struct FrameTime;

extern float speed_cap;  // the highest speed slow motion allows now

// Slows the song while the pimber's nose is raised (only while slow_motion_enabled is set).
void update_slow_motion(const FrameTime& ft, const Player& player, Sound* sound);

// Slow motion's steps after the off-or-boosting test, at playback speed s with the nose at angle:
// the speed to set, if any. Updates speed_cap.
std::optional<float> slow_motion_speed(float dt, float angle, float s);
