// spectrum.h — the log-frequency spectrum of 4096 song values at a song time, from the private
// sample copy; the band detectors and the spectrum view read it.
#pragma once
#include <kissfft/kiss_fftr.h>

inline constexpr int fft_size = 4096;
inline constexpr int spectrum_bins = 1024;

struct SpectrumBin {
    float position = 0;   // 1024 × log(i) / log(1024): 0 for bin 1, negative infinity for bin 0
    float magnitude = 0;  // amplitude weighted by i^0.4; always 0 for bin 0
};

// Rewritten whole by every analysis that runs, left alone by one that returns early.
extern SpectrumBin spectrum[spectrum_bins];
extern float fft_input[fft_size];                  // the windowed values of the latest analysis
extern kiss_fft_cpx fft_output[fft_size / 2 + 1];  // the latest transform

// Fills the spectrum for song time t, or leaves everything as it was when the window would
// start before the song or reach its end. Allocates nothing after its first call.
void analyze_spectrum_at(float t);
