// freq_range.h — the six frequency bands of the band detectors, from the lowest spectrum bins up.
#pragma once
#include <functional>

namespace music {

enum class FreqRange : int { band_0 = 0, band_1 = 1, band_2 = 2, band_3 = 3, band_4 = 4, band_5 = 5 };

inline constexpr int freq_range_count = 6;

// A detector's verdict for one band: whether it hit in this call.
using BandCallback = std::function<void(FreqRange band, bool hit)>;

}  // namespace music
