// tone_spectrum.h — what became of a pure tone on its way to the speakers: its level, and the
// strongest other tone (a spur: an image, an alias or a distortion product) beside it, read from
// a 65536-point spectrum of one channel under a window whose own leakage lies below −170 dB.
#pragma once
#include <cstdint>
#include <span>

struct ToneSpectrum {
    double level = 0;    // the tone's peak amplitude, in sample units
    double spur_db = 0;  // the strongest other spectral line, in dB relative to the tone (negative)
    double spur_hz = 0;  // where it lies
};

// Frames the spectrum takes, from the middle of what it is given.
inline constexpr std::int64_t tone_spectrum_frames = 65536;

// Measures one channel of interleaved samples around the tone at tone_hz. The tone must lie
// between 100 Hz and just below half the rate, and at least tone_spectrum_frames frames must be given.
ToneSpectrum measure_tone(std::span<const std::int16_t> samples, int channels, int channel, int sample_rate,
                          double tone_hz);
