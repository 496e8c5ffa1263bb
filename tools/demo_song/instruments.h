// instruments.h — the demo song's synthesiser voices, each mixed into a stereo float buffer.
// Noise comes from a seeded generator of our own, so every run renders the same samples.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace demo {

constexpr int sample_rate = 44100;

class Mix {
public:
    explicit Mix(double seconds)
        : left(static_cast<std::size_t>(seconds * sample_rate) + 1, 0.0f), right(left.size(), 0.0f)
    {}
    std::vector<float> left, right;
    std::size_t frames() const { return left.size(); }
    // Adds a sample at frame i with a pan from -1 (left) to 1 (right).
    void add(std::size_t i, double value, double pan = 0)
    {
        if (i >= left.size()) return;
        left[i] += static_cast<float>(value * (1 - pan) * 0.5 * 1.4142);
        right[i] += static_cast<float>(value * (1 + pan) * 0.5 * 1.4142);
    }
};

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    double next()
    {  // -1 .. 1
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

double note_hz(int midi_note);

// Percussion: a kick sweeping down into the lowest band, a snare, a closed hat and a crash.
void kick(Mix& mix, double at_s, double gain);
void snare(Mix& mix, double at_s, double gain, Noise& noise);
void hat(Mix& mix, double at_s, double gain, Noise& noise, double pan);
void crash(Mix& mix, double at_s, double gain, Noise& noise);
// A bright bell ping: the high-band accents.
void bell(Mix& mix, double at_s, double midi_note, double gain, double pan);

// Tonal voices with a smooth attack and release.
void bass_note(Mix& mix, double at_s, double length_s, int midi_note, double gain);
void lead_note(Mix& mix, double at_s, double length_s, int midi_note, double gain, double pan);
// A soft held chord.
void pad_chord(Mix& mix, double at_s, double length_s, const int* notes, int count, double gain);

}  // namespace demo
