// band_detector.h — one band's peak detector: the band's strongest bin against a minimum level
// and against the mean of the band's recent maxima.
#pragma once
#include <array>
#include <deque>
#include <functional>

#include "analysis/freq_range.h"

struct BandLimits {
    int first_bin;  // the band reads first_bin … end_bin − 1
    int end_bin;
    float min_level;  // a hit needs at least this much
    float factor;     // … and at least this many times the mean of the recent maxima
    float label_x;    // where the spectrum view writes "Peak!"
};

// Bins 5, 10, 40, 102 and 225 fall between bands and are read by no detector.
inline constexpr std::array<BandLimits, music::freq_range_count> band_table = {{
    {0, 5, 150, 2, 75},
    {6, 10, 30, 4, 270},
    {11, 40, 30, 4, 400},
    {41, 102, 30, 4, 570},
    {103, 225, 30, 4, 690},
    {226, 1024, 30, 4, 810},
}};

// The most recent maxima a history keeps between calls.
inline constexpr std::size_t band_history_length = 24;

// Takes the band's strongest bin of the spectrum, pushes it at the front of history, and calls
// callback exactly once with whether it is a hit. A hit leaves its own maximum alone in history.
void detect_band_peak(int first_bin, int end_bin, std::deque<float>& history, float min_level, float factor,
                      std::function<void(bool)> callback);
