// song_synth.h — makes test songs of known content: tones, drum hits, rising and falling loudness
// and quiet stretches, rendered in memory or written as WAV/AIFF/FLAC files of any depth.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace song_synth {

// A steady sine from start_s for duration_s; channel -1 sounds in every channel.
struct Tone {
    double start_s = 0;
    double duration_s = 1;
    double frequency_hz = 440;
    double amplitude = 0.5;  // peak, 0..1 of full scale
    int channel = -1;
};

enum class HitKind {
    kick,        // sine sweeping down from frequency_hz to a third of it, fast decay
    tone_burst,  // sine at frequency_hz with an exponential decay
    noise_burst  // white noise with an exponential decay (snares, hats)
};

struct Hit {
    double time_s = 0;
    HitKind kind = HitKind::kick;
    double frequency_hz = 150;
    double amplitude = 0.8;
    double decay_s = 0.08;  // time constant of the exponential decay
};

// Overall gain at a time; the loudness curve is linear between points and flat beyond the ends.
struct GainPoint {
    double time_s = 0;
    double gain = 1;
};

// A stretch in which the song is pure digital silence.
struct QuietSpan {
    double start_s = 0;
    double duration_s = 1;
};

struct SongPlan {
    double length_s = 5;
    int sample_rate = 44100;
    int channels = 2;
    std::vector<Tone> tones;
    std::vector<Hit> hits;
    std::vector<GainPoint> loudness;  // empty: gain 1 throughout
    std::vector<QuietSpan> quiet;
    double noise_amplitude = 0;  // a steady noise floor under everything
    std::uint32_t seed = 1;      // for noise bursts and the noise floor
};

enum class SampleDepth { u8, s16, s24, s32, f32 };
enum class FileKind { wav, aiff, flac };

// Frames in a song of this plan: round(length_s × sample_rate), in 64 bits.
std::int64_t frame_count(const SongPlan& plan);

// Interleaved samples in -1..1 (clipped there).
std::vector<float> render(const SongPlan& plan);

// The 16-bit value a float sample becomes: clamp to -1..1, × 32767, rounded to nearest.
std::int16_t to_s16(float sample);
std::vector<std::int16_t> to_s16(const std::vector<float>& samples);

// Writes interleaved float samples to a file of the given kind and depth. Integer depths are
// quantised by rounding (× 127, 32767, 8388607, 2147483647); float is written as is.
// Throws std::runtime_error naming the file when it cannot be written or the combination is invalid.
void write_song(const std::string& path, const std::vector<float>& samples, int sample_rate, int channels,
                SampleDepth depth, FileKind kind = FileKind::wav);
// Writes 16-bit values exactly as given.
void write_song_s16(const std::string& path, const std::vector<std::int16_t>& samples, int sample_rate, int channels,
                    FileKind kind = FileKind::wav);
// Renders the plan and writes it.
void write_song(const std::string& path, const SongPlan& plan, SampleDepth depth, FileKind kind = FileKind::wav);

// A song like real music: a loudness that swells and falls, a quiet stretch, a beat of kicks
// with snares and hats, and tones spread over the low, mid and high bands.
SongPlan demo_song(double length_s, int sample_rate = 44100, int channels = 2);
// One steady tone over the whole length.
SongPlan tone_song(double length_s, double frequency_hz, double amplitude, int sample_rate = 44100, int channels = 2);

}  // namespace song_synth
