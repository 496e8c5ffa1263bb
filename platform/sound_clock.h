// sound_clock.h — the game clock made from the audio thread's coarse reports: it advances in every
// frame at the playback speed, follows what the player hears, and only steps back on a seek.
// After a stall it goes on from what is heard, not from how long the stall lasted.
#pragma once
#include <optional>

class SoundClock {
public:
    // A seek, a pause or a resume: the clock reads ms at now_s and, while the song plays, runs on
    // from there at once. The player places the new sound so that it is heard in step with it.
    void place(double ms, double now_s);
    // Reads the clock at now_s. heard_ms is where the sound heard now is, or nothing while the audio
    // has not yet taken up the last seek or resume, when the clock runs on its prediction alone;
    // rate is song milliseconds per real second (0 while paused).
    double read(double now_s, std::optional<double> heard_ms, double rate);
    double value() const { return value_; }

    // Largest share of a step by which one reading may be pulled toward what is heard.
    static constexpr double max_pull = 0.05;
    // Share of the remaining error pulled in per reading.
    static constexpr double pull_gain = 0.1;
    // An output may play a little faster or slower than real time; the clock learns its pace from
    // the error that remains, by this share of it per reading, and keeps every step within
    // max_pace of the frame's worth.
    static constexpr double pace_gain = 0.01;
    static constexpr double max_pace = 0.08;
    // A gap between two readings far longer than a frame or an audio buffer: the game, or the
    // whole process, was stopped. Over such a gap the clock does not predict; it takes what is heard.
    static constexpr double stall_s = 0.1;

private:
    double value_ = 0;    // ms
    double read_at_ = 0;  // real seconds of the last reading
    double pace_ = 1;     // the output's pace against real time, as learnt
    bool started_ = false;
};
