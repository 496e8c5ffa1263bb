/*
 * Synthesizes the demo song's instruments sample by sample into a Mix. Each function turns its
 * start time into a frame with frame_of, computes its frames, and adds each sample through
 * mix.add, some with a pan. The snare, hat and crash draw from a shared Noise, so the order of
 * calls decides which noise each hit gets. Pitched voices take their frequency from note_hz, and
 * the bass, lead and pad shape their level with envelope.
 */
#include "tools/demo_song/instruments.h"

#include <cmath>

namespace demo {
namespace {
constexpr double tau = 2 * M_PI;
// Rounds to the nearest whole frame, so 0.5 s lands on 0.5 × sample_rate frames.
size_t frame_of(double s) { return static_cast<size_t>(std::llround(s * sample_rate)); }

// Linear attack and release so no note starts or stops with a click.
double envelope(double t, double length, double attack, double release)
{
    // Zero outside 0..length; where attack and release overlap on a short note, fmin keeps the
    // lower ramp. With length 0.5, attack 0.015 and release 0.06, t = 0.0075 gives 0.5, and t =
    // 0.47 gives 0.03 / 0.06 = 0.5.
    if (t < 0 || t > length) return 0;
    double e = 1;
    if (t < attack) e = t / attack;
    if (t > length - release) e = std::fmin(e, (length - t) / release);
    return e;
}
}  // namespace

// Note 69 is 440 Hz and every 12 steps doubles it: 81 gives 880 Hz, 60 about 261.6 Hz.
double note_hz(int midi_note) { return 440.0 * std::pow(2.0, (midi_note - 69) / 12.0); }

void kick(Mix& mix, double at_s, double gain)
{
    const size_t start = frame_of(at_s);
    double phase = 0;
    const int n = static_cast<int>(0.35 * sample_rate);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        // The pitch falls from 155 Hz towards 45 Hz. Phase is summed step by step because the
        // frequency changes, which keeps the wave continuous.
        const double f = 45 + 110 * std::exp(-t * 28);
        phase += tau * f / sample_rate;
        // A short linear click over the first 60 frames, falling from 0.4 to 0.
        const double click = i < 60 ? (1 - i / 60.0) * 0.4 : 0;
        mix.add(start + i, gain * (std::sin(phase) * std::exp(-t * 9) + click));
    }
}

void snare(Mix& mix, double at_s, double gain, Noise& noise)
{
    const size_t start = frame_of(at_s);
    const int n = static_cast<int>(0.25 * sample_rate);
    double last = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double raw = noise.next();
        const double bright = raw - last * 0.6;  // tilt the noise towards the highs
        last = raw;
        const double body = std::sin(tau * 190 * t) * std::exp(-t * 30);
        mix.add(start + i, gain * (0.6 * bright * std::exp(-t * 18) + 0.5 * body), 0.1);
    }
}

void hat(Mix& mix, double at_s, double gain, Noise& noise, double pan)
{
    const size_t start = frame_of(at_s);
    const int n = static_cast<int>(0.06 * sample_rate);
    double last = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double raw = noise.next();
        const double high = raw - last;  // a first difference: only the top of the spectrum
        last = raw;
        mix.add(start + i, gain * 0.5 * high * std::exp(-t * 70), pan);
    }
}

void crash(Mix& mix, double at_s, double gain, Noise& noise)
{
    const size_t start = frame_of(at_s);
    const int n = static_cast<int>(1.6 * sample_rate);
    double last = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double raw = noise.next();
        const double high = raw - last * 0.9;
        last = raw;
        const double shimmer = std::sin(tau * 5400 * t) * 0.2 + std::sin(tau * 7900 * t) * 0.15;
        // Odd and even samples pan to opposite sides, spreading the wash across both channels.
        mix.add(start + i, gain * (0.45 * high + shimmer) * std::exp(-t * 3.2), (i % 2 ? 0.3 : -0.3));
    }
}

void bell(Mix& mix, double at_s, double midi_note, double gain, double pan)
{
    const size_t start = frame_of(at_s);
    // The same formula as note_hz, but the note is a double.
    const double f = 440.0 * std::pow(2.0, (midi_note - 69) / 12.0);
    const int n = static_cast<int>(0.9 * sample_rate);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double v = std::sin(tau * f * t) + 0.5 * std::sin(tau * f * 2.76 * t) * std::exp(-t * 6) +
                         0.25 * std::sin(tau * f * 5.4 * t) * std::exp(-t * 10);
        // No envelope here, so a ramp over the first 40 frames keeps the start from clicking; the
        // partials at 2.76 and 5.4 times f die faster than the fundamental.
        mix.add(start + i, gain * v * std::exp(-t * 4) * std::fmin(1, i / 40.0), pan);
    }
}

void bass_note(Mix& mix, double at_s, double length_s, int midi_note, double gain)
{
    const size_t start = frame_of(at_s);
    const double f = note_hz(midi_note);
    const int n = static_cast<int>(length_s * sample_rate);
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        const double v = std::sin(tau * f * t) + 0.3 * std::sin(tau * 2 * f * t) + 0.12 * std::sin(tau * 3 * f * t);
        // The level sinks from 1.0 towards 0.7 over the note.
        mix.add(start + i, gain * v * envelope(t, length_s, 0.008, 0.04) * (0.7 + 0.3 * std::exp(-t * 6)));
    }
}

void lead_note(Mix& mix, double at_s, double length_s, int midi_note, double gain, double pan)
{
    const size_t start = frame_of(at_s);
    const double f = note_hz(midi_note);
    const int n = static_cast<int>(length_s * sample_rate);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / sample_rate;
        // A 0.4% vibrato at 5.5 Hz, faded in over the first third of a second.
        const double vibrato = 1 + 0.004 * std::sin(tau * 5.5 * t) * std::fmin(1, t * 3);
        phase += tau * f * vibrato / sample_rate;
        // a soft square: odd harmonics falling away quickly
        const double v = std::sin(phase) + std::sin(3 * phase) / 6 + std::sin(5 * phase) / 18;
        mix.add(start + i, gain * v * envelope(t, length_s, 0.015, 0.06) * (0.75 + 0.25 * std::exp(-t * 4)), pan);
    }
}

void pad_chord(Mix& mix, double at_s, double length_s, const int* notes, int count, double gain)
{
    const size_t start = frame_of(at_s);
    const int n = static_cast<int>(length_s * sample_rate);
    for (int k = 0; k < count; ++k) {
        const double f = note_hz(notes[k]);
        // Voices spread evenly from -0.6 to 0.6: three notes pan to -0.6, 0 and 0.6; one note sits
        // centred, and the count > 1 test avoids dividing by zero.
        const double pan = count > 1 ? -0.6 + 1.2 * k / (count - 1) : 0;
        for (int i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / sample_rate;
            // two gently detuned voices; their beating is slow and shallow, the level steady
            const double v =
                std::sin(tau * f * t) + std::sin(tau * f * 1.003 * t + k) + 0.25 * std::sin(tau * 2 * f * t);
            // Dividing by count keeps a chord's level near that of one voice; the slow 0.6 s
            // attack and 0.8 s release swell the pad in and out.
            mix.add(start + i, gain * v / count * envelope(t, length_s, 0.6, 0.8), pan);
        }
    }
}

}  // namespace demo
