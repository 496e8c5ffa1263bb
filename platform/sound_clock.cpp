// sound_clock.cpp — prediction at the playback speed, gently pulled toward the heard position.
#include "platform/sound_clock.h"

#include <algorithm>
#include <cmath>

void SoundClock::hold_at(double ms, double now_s) {
    value_ = ms;
    read_at_ = now_s;
    started_ = true;
    holding_ = true;
}

double SoundClock::read(double now_s, std::optional<double> heard_ms, double rate) {
    if (!started_) {
        started_ = true;
        read_at_ = now_s;
    }
    const double elapsed = std::max(0.0, now_s - read_at_);
    read_at_ = now_s;
    if (!heard_ms || rate <= 0) return value_;  // waiting for a seek to be heard, or paused
    const double heard = *heard_ms;
    if (holding_) {
        // After a seek or resume the clock stands still until the sound actually moves on, then
        // takes up exactly what is heard.
        if (heard > value_) {
            value_ = heard;
            holding_ = false;
        }
        return value_;
    }
    const double step = elapsed * rate;
    const double predicted = value_ + step;
    const double error = heard - predicted;
    // Beyond this the two have parted (a stall, a dropped buffer): jump ahead, or wait for the sound.
    const double far = std::max(100.0, 3.0 * step);
    if (error > far) {
        value_ = heard;
    } else if (error < -far) {
        // Never backward: stand until the sound catches up.
    } else {
        const double limit = max_pull * step;
        value_ = predicted + std::clamp(error * pull_gain, -limit, limit);
    }
    return value_;
}
