#include "tools/demo_song/arrangement.h"

#include <cmath>

namespace demo {
namespace {

constexpr double beat = 0.5;
constexpr double bar = 4 * beat;

struct Chord {
    int notes[3];
    int root;
};
// C, G, A minor, F: a bright, familiar loop.
const Chord progression[4] = {{{60, 64, 67}, 36}, {{59, 62, 67}, 43}, {{57, 60, 64}, 45}, {{57, 60, 65}, 41}};

struct MelodyNote {
    double beat_in_bar;
    double beats;
    int note;
};
// Two bars of tune per chord pair, in C major pentatonic.
const MelodyNote tune_a[] = {{0, 1, 72}, {1, 0.5, 74}, {1.5, 0.5, 76}, {2, 1.5, 79}, {3.5, 0.5, 76}};
const MelodyNote tune_b[] = {{0, 1, 74}, {1, 1, 71}, {2, 0.5, 74}, {2.5, 0.5, 76}, {3, 1, 74}};
const MelodyNote tune_c[] = {{0, 1.5, 72}, {1.5, 0.5, 69}, {2, 1, 72}, {3, 1, 76}};
const MelodyNote tune_d[] = {{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 72}};
const MelodyNote* tunes[4] = {tune_a, tune_b, tune_c, tune_d};
const int tune_lengths[4] = {5, 5, 4, 4};

enum class Section { intro, verse, chorus, calm, outro };

Section section_at(double t)
{
    if (t < 10) return Section::intro;
    if (t < 34) return Section::verse;
    if (t < calm_start_s) return Section::chorus;
    if (t < calm_end_s) return Section::calm;
    if (t < 88) return Section::verse;
    if (t < 108) return Section::chorus;
    return Section::outro;
}

// Loud and soft bars take turns: the terrain follows the loudness of the peaks, so each loud bar
// raises a hill whose crest a boosting pimber can take off from, and each soft bar a valley.
double swell(double t)
{
    const double phase = std::fmod(t, 2 * bar) / (2 * bar);
    return phase < 0.5 ? 1.0 : 0.12;
}

void play_bar(Mix& mix, Noise& noise, int index, double start)
{
    const Section section = section_at(start);
    const Chord& chord = progression[index % 4];
    if (section == Section::calm) {
        // Steady plucks, all alike: their peaks are of one height, so the ground lies flat.
        for (int b = 0; b < 4; ++b) lead_note(mix, start + b * beat, beat * 0.8, 64, 0.3, 0);
        return;
    }
    const double fade = section == Section::outro ? std::fmax(0, 1 - (start - 108) / 13) : 1;
    const double gain = section == Section::intro    ? 0.25 + 0.04 * index
                        : section == Section::verse  ? 0.55
                        : section == Section::chorus ? 1.0
                                                     : 0.35 * fade;
    const bool quiet_part = section == Section::intro || section == Section::outro;
    pad_chord(mix, start, bar, chord.notes, 3, quiet_part ? 0.16 * gain + 0.04 : 0.05);
    if (quiet_part) {
        for (int b = 0; b < 4; b += 2)
            bell(mix, start + b * beat + beat, chord.notes[(index + b) % 3] + 24, 0.12 * gain + 0.03, b ? 0.4 : -0.4);
        if (section == Section::intro && start >= 6)
            for (int e = 0; e < 8; ++e) hat(mix, start + e * beat / 2, 0.08, noise, 0.3);
        return;
    }
    const bool chorus = section == Section::chorus;
    const double scale = 1.0;
    auto loud = [&](double t) { return scale * swell(t); };  // every note as loud as the swell at its moment
    for (int b = 0; b < 4; ++b) {
        const double t = start + b * beat;
        if (chorus || b % 2 == 0) kick(mix, t, 0.95 * loud(t));
        if (b % 2 == 1) snare(mix, t, (chorus ? 0.6 : 0.4) * loud(t), noise);
    }
    for (int e = 0; e < 8; ++e) {
        const double t = start + e * beat / 2;
        hat(mix, t, (e % 2 ? 0.18 : 0.28) * loud(t), noise, e % 2 ? 0.4 : -0.2);
    }
    if (chorus && index % 4 == 0) crash(mix, start, 0.5 * loud(start), noise);
    if (chorus)  // bell accents on the off-beats: the high bands
        for (int b = 0; b < 4; b += 2) {
            const double t = start + b * beat + beat * 0.5;
            bell(mix, t, chord.notes[b % 3] + 24, 0.25 * loud(t), 0.5);
        }
    // bass in eighths
    for (int e = 0; e < 8; ++e) {
        const double t = start + e * beat / 2;
        const int note = chord.root + (e == 6 ? 7 : 0) + (e == 3 ? 12 : 0);
        bass_note(mix, t, beat / 2 * 0.9, note, 0.35 * loud(t));
    }
    // the tune, an octave up in the chorus
    const MelodyNote* tune = tunes[index % 4];
    for (int k = 0; k < tune_lengths[index % 4]; ++k) {
        const MelodyNote& m = tune[k];
        const double t = start + m.beat_in_bar * beat;
        lead_note(mix, t, m.beats * beat * 0.95, m.note + (chorus ? 12 : 0), (chorus ? 0.3 : 0.24) * loud(t), 0.15);
    }
}

// A soft saturating master stage, as a mastering limiter would: the rare moments where every
// instrument hits at once no longer tower over the rest, so every loud bar reaches near the top
// and the hills of the ground stand tall against the soft bars' valleys.
void master(Mix& mix)
{
    float peak = 0;
    for (std::size_t i = 0; i < mix.frames(); ++i)
        peak = std::fmax(peak, std::fmax(std::fabs(mix.left[i]), std::fabs(mix.right[i])));
    if (peak <= 0) return;
    const double drive = 2.5;
    const double norm = std::tanh(drive);
    for (std::size_t i = 0; i < mix.frames(); ++i) {
        mix.left[i] = static_cast<float>(std::tanh(drive * mix.left[i] / peak) / norm);
        mix.right[i] = static_cast<float>(std::tanh(drive * mix.right[i] / peak) / norm);
    }
}

}  // namespace

void render_demo_song(Mix& mix)
{
    Noise noise(20240611);
    const int bars = static_cast<int>((song_seconds - 1) / bar);
    for (int i = 0; i < bars; ++i) play_bar(mix, noise, i, i * bar);
    master(mix);
}

}  // namespace demo
