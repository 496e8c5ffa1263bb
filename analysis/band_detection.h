// band_detection.h — all six band detectors over the current spectrum, and where their verdicts go:
// the look-ahead pass (mode 1) fills peak_map for the glass planes, the current pass (mode 0)
// writes "Peak!" in the spectrum view.
#pragma once
#include <map>

#include "analysis/freq_range.h"

class GraphicContext;

// The two passes of the detectors, the values of their mode.
inline constexpr int current_pass = 0;     // at the song time: "Peak!" in the spectrum view
inline constexpr int look_ahead_pass = 1;  // ahead of it: peak_map, for the glass planes

// The latest look-ahead verdict of every band; the world spawns glass planes from it.
extern std::map<music::FreqRange, bool> peak_map;

// Runs the detectors for bands 0 … 5 in order on whatever the spectrum holds, each with its own
// history for this mode: look_ahead_pass or current_pass.
void detect_all_bands(int mode, GraphicContext& gc);

// What one detector's verdict does in the given mode.
void on_band_peak(GraphicContext& gc, int mode, music::FreqRange band, bool hit);
