// sound_clock.cpp — prediction at the playback speed, gently pulled toward the heard position.
#include "platform/sound_clock.h"

#include <algorithm>
#include <cmath>

void SoundClock::place(double ms, double now_s)
{
    value_ = ms;
    read_at_ = now_s;
    started_ = true;
}

double SoundClock::read(double now_s, std::optional<double> heard_ms, double rate)
{
    if (!started_) {
        started_ = true;
        read_at_ = now_s;
    }
    const double elapsed = std::max(0.0, now_s - read_at_);
    read_at_ = now_s;
    if (rate <= 0) return value_;  // paused
    if (heard_ms && elapsed > stall_s) {
        // Stopped with the game alone, the song played on; stopped with the whole process, the
        // sound stopped too. What is heard tells which; the clock still never steps back.
        value_ = std::max(value_, *heard_ms);
        return value_;
    }
    const double step = elapsed * rate;
    if (!heard_ms) {
        // The audio has not yet reported the sound of the last seek or resume; it will be placed
        // where this prediction stands when it is heard.
        value_ += step;
        return value_;
    }
    const double predicted = value_ + step * pace_;
    const double error = *heard_ms - predicted;
    // Beyond this the two have parted (a stall, a dropped buffer): jump ahead, or wait for the sound.
    const double far = std::max(100.0, 3.0 * step);
    if (error > far) {
        value_ = *heard_ms;
    } else if (error < -far) {
        // Never backward: stand until the sound catches up.
    } else {
        const double limit = max_pull * step;
        const double moved = step * pace_ + std::clamp(error * pull_gain, -limit, limit);
        value_ += std::clamp(moved, step * (1 - max_pace), step * (1 + max_pace));
        // What persists of the error is the output's own pace: SDL's dummy output, which sleeps a
        // buffer's time after every callback, runs several percent behind real time.
        if (step > 0) pace_ = std::clamp(pace_ + pace_gain * error / step, 1 - max_pace, 1 + max_pace);
    }
    return value_;
}
