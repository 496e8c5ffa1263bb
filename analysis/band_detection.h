// band_detection.h — all six band detectors over the current spectrum, and where their verdicts go:
// the look-ahead pass (mode 1) fills peak_map for the glass planes, the current pass (mode 0)
// writes "Peak!" in the spectrum view.
#pragma once
#include <map>

#include "analysis/freq_range.h"

class GraphicContext;

// The latest look-ahead verdict of every band; the world spawns glass planes from it.
extern std::map<music::FreqRange, bool> peak_map;

// Runs the detectors for bands 0 … 5 in order on whatever the spectrum holds, each with its own
// history for this mode. mode is 1 for the look-ahead pass, 0 for the current one.
void detect_all_bands(int mode, GraphicContext& gc);

// What one detector's verdict does in the given mode.
void on_band_peak(GraphicContext& gc, int mode, music::FreqRange band, bool hit);
