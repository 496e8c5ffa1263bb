// The slow-motion effect: the song, and with it the whole game, slows while the pimber's nose
// points up, and comes back to normal speed afterwards. Rates are per second of song time.
#include "shell/slow_motion.h"

#include <algorithm>

#include "platform/sound_engine.h"
#include "player/player.h"
#include "shell/common/dev_settings.h"
#include "shell/common/frame_time.h"
#include "shell/dev_keys.h"

namespace {
constexpr float raised_nose_angle = -0.26f;  // radians; a raised nose is negative
constexpr float straight_up_angle = -1.57f;
constexpr float slowing_rate = 0.8f;   // speed lost per second of song time
constexpr float recovery_rate = 0.4f;  // speed regained per second of song time
}  // namespace

float speed_cap = 1.0f;

std::optional<float> slow_motion_speed(float dt, float angle, float s)
{
    if (angle < raised_nose_angle) {
        // Nose straight up or past it (a backward flip) would give a cap of 0 or less.
        const float c = std::max(1 - angle / straight_up_angle, min_playback_speed);
        if (c < speed_cap) speed_cap = c;
    }
    if (speed_cap < 1 && s > speed_cap) {
        const float d = floored_playback_speed(s - slowing_rate * dt);
        if (d <= speed_cap) speed_cap = 1;
        return d;
    }
    if (s < 1) return s + recovery_rate * dt;
    if (s > 1) return 1.0f;
    return std::nullopt;
}

void update_slow_motion(const FrameTime& ft, const Player& player, Sound* sound)
{
    if (!slow_motion_enabled || player.boosting) {
        speed_cap = 1;
        sound->set_playback_speed(1);
        return;
    }
    if (const auto speed = slow_motion_speed(ft.dt, player.angle, sound->get_playback_speed())) {
        sound->set_playback_speed(*speed);
    }
}
