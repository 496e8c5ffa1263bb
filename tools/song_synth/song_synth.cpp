// song_synth.cpp — renders test songs frame by frame (so long songs can be written in chunks)
// and writes them through libsndfile.
#include "tools/song_synth/song_synth.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace song_synth {
namespace {

// Two pi, used to turn cycles into radians for std::sin.
constexpr double two_pi = 6.283185307179586476925286766559;

// Noise that depends only on (seed, frame, channel), so any chunking renders the same song.
double noise_at(std::uint32_t seed, std::int64_t frame, int channel)
{
    // Packs frame, channel and seed into one 64-bit word, with frame shifted up 8 bits and seed up
    // 40, then mixes it. The same (seed, frame, channel) always gives the same value.
    std::uint64_t x = (static_cast<std::uint64_t>(frame) << 8) ^ static_cast<std::uint64_t>(channel) ^
                      (static_cast<std::uint64_t>(seed) << 40);
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    // Keeps the top 53 bits, which scale to [0, 1), then maps that to [-1, 1). A result of 0 gives
    // -1 and the largest gives just under 1.
    return static_cast<double>(x >> 11) / static_cast<double>(1ull << 53) * 2.0 - 1.0;
}

double gain_at(const std::vector<GainPoint>& curve, double t)
{
    if (curve.empty()) return 1.0;
    // Before the first point and after the last, the gain stays at that end point's value.
    if (t <= curve.front().time_s) return curve.front().gain;
    if (t >= curve.back().time_s) return curve.back().gain;
    // The points are in time order; find the first one at or after t.
    const auto it = std::lower_bound(curve.begin(), curve.end(), t,
                                     [](const GainPoint& p, double when) { return p.time_s < when; });
    // t lies strictly between the first and last times here, so lower_bound never returns begin
    // and it - 1 is valid. For points (6 s, 0.6) and (8 s, 0.25) at t = 7: 0.6 − 0.35 × 0.5 =
    // 0.425.
    const GainPoint& b = *it;
    const GainPoint& a = *(it - 1);
    const double span = b.time_s - a.time_s;
    // Two points at the same time give zero span, and the later point's gain is used to avoid
    // dividing by zero.
    return span > 0 ? a.gain + (b.gain - a.gain) * (t - a.time_s) / span : b.gain;
}

// Frame range [first, last) of a span of seconds, limited to [lo, hi).
void frame_span(double start_s, double duration_s, int rate, std::int64_t lo, std::int64_t hi, std::int64_t& first,
                std::int64_t& last)
{
    // ceil picks the first frame at or after the time. At 44100 Hz, 0.1 s gives frame 4410, and an
    // end at 0.6 s gives exclusive frame 26460. A span outside [lo, hi) leaves first >= last, so
    // the callers' loops run zero times.
    first = std::max<std::int64_t>(lo, static_cast<std::int64_t>(std::ceil(start_s * rate)));
    last = std::min<std::int64_t>(hi, static_cast<std::int64_t>(std::ceil((start_s + duration_s) * rate)));
}

// Adds the song's frames [first, first + count) into out (count × channels values, zeroed).
void render_frames(const SongPlan& plan, std::int64_t first, std::int64_t count, std::vector<float>& out)
{
    const int ch = plan.channels;
    const int rate = plan.sample_rate;
    const std::int64_t end = first + count;
    // Tones and hits are summed in double. Clamping happens only once, at the end, so overlaps
    // clip once rather than at each addition.
    std::vector<double> mix(static_cast<std::size_t>(count * ch), 0.0);

    for (const Tone& tone : plan.tones) {
        std::int64_t a, b;
        frame_span(tone.start_s, tone.duration_s, rate, first, end, a, b);
        for (std::int64_t f = a; f < b; ++f) {
            // Time is measured from the tone's start and the frame index is absolute, so a tone's
            // phase is the same whichever chunk renders it.
            const double t = static_cast<double>(f) / rate - tone.start_s;
            const double v = tone.amplitude * std::sin(two_pi * tone.frequency_hz * t);
            for (int c = 0; c < ch; ++c)
                if (tone.channel < 0 || tone.channel == c) mix[(f - first) * ch + c] += v;
        }
    }
    for (const Hit& hit : plan.hits) {
        std::int64_t a, b;
        // A hit is rendered for 8 decay constants and cut off after that, where the envelope has
        // fallen to e^−8 ≈ 0.00034 of its amplitude.
        frame_span(hit.time_s, hit.decay_s * 8, rate, first, end, a, b);
        for (std::int64_t f = a; f < b; ++f) {
            const double t = static_cast<double>(f) / rate - hit.time_s;
            const double env = hit.amplitude * std::exp(-t / hit.decay_s);
            double v = 0;
            switch (hit.kind) {
            case HitKind::kick: {
                // Frequency f0·(1/3 + 2/3·e^(−t/τ)), τ = 40 ms; the phase is its integral.
                const double tau = 0.04;
                const double f0 = hit.frequency_hz;
                // At t = 0 the phase is 0 and the frequency is f0. Long after, the frequency is
                // f0/3, so a 150 Hz kick ends near 50 Hz.
                const double phase = f0 * (t / 3.0 + 2.0 / 3.0 * tau * (1.0 - std::exp(-t / tau)));
                v = env * std::sin(two_pi * phase);
                break;
            }
            case HitKind::tone_burst: v = env * std::sin(two_pi * hit.frequency_hz * t); break;
            // The seed is offset by 7 and channel 0 is used, so a burst is identical in every
            // channel and differs from the noise floor's values.
            case HitKind::noise_burst: v = env * noise_at(plan.seed + 7, f, 0); break;
            }
            for (int c = 0; c < ch; ++c) mix[(f - first) * ch + c] += v;
        }
    }
    // The quiet stretches are gathered first as one flag per frame, so overlapping spans need no
    // special handling.
    std::vector<char> quiet(static_cast<std::size_t>(count), 0);
    for (const QuietSpan& q : plan.quiet) {
        std::int64_t a, b;
        frame_span(q.start_s, q.duration_s, rate, first, end, a, b);
        for (std::int64_t f = a; f < b; ++f) quiet[f - first] = 1;
    }
    // assign resizes and zeros out, replacing what it held before, so one block can be reused
    // chunk after chunk.
    out.assign(static_cast<std::size_t>(count * ch), 0.0f);
    for (std::int64_t f = first; f < end; ++f) {
        // A quiet frame keeps its zeros, with no noise floor or gain, which makes it pure digital
        // silence.
        if (quiet[f - first]) continue;
        const double t = static_cast<double>(f) / rate;
        const double g = gain_at(plan.loudness, t);
        for (int c = 0; c < ch; ++c) {
            double v = mix[(f - first) * ch + c];
            if (plan.noise_amplitude > 0) v += plan.noise_amplitude * noise_at(plan.seed, f, c);
            // Gain scales the mix and the noise floor together, and the clamp then keeps every
            // sample within -1..1.
            v = std::clamp(v * g, -1.0, 1.0);
            out[(f - first) * ch + c] = static_cast<float>(v);
        }
    }
}

// Combines the container from kind with the encoding from depth. The result may be a combination
// libsndfile cannot write, which the SongWriter constructor checks with sf_format_check.
int sndfile_format(SampleDepth depth, FileKind kind)
{
    int major = SF_FORMAT_WAV;
    if (kind == FileKind::aiff) major = SF_FORMAT_AIFF;
    if (kind == FileKind::flac) major = SF_FORMAT_FLAC;
    int minor = SF_FORMAT_PCM_16;
    switch (depth) {
    // 8-bit samples are unsigned in WAV and signed in the other kinds.
    case SampleDepth::u8: minor = kind == FileKind::wav ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_S8; break;
    case SampleDepth::s16: minor = SF_FORMAT_PCM_16; break;
    case SampleDepth::s24: minor = SF_FORMAT_PCM_24; break;
    case SampleDepth::s32: minor = SF_FORMAT_PCM_32; break;
    case SampleDepth::f32: minor = SF_FORMAT_FLOAT; break;
    }
    return major | minor;
}

// An open output file; closes itself.
class SongWriter {
public:
    SongWriter(const std::string& path, int rate, int channels, SampleDepth depth, FileKind kind)
        : path_(path), depth_(depth)
    {
        // Rate and channels of 0 or less are rejected before libsndfile sees them.
        if (rate <= 0 || channels <= 0) throw std::runtime_error("cannot write '" + path + "': bad format");
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = sndfile_format(depth, kind);
        if (!sf_format_check(&info))
            throw std::runtime_error("cannot write '" + path + "': depth not possible in this file kind");
        file_ = sf_open(path.c_str(), SFM_WRITE, &info);
        // With a null handle, sf_strerror reports the error of the failed open.
        if (!file_) throw std::runtime_error("cannot write '" + path + "': " + sf_strerror(nullptr));
    }
    // The constructor throws unless sf_open succeeded, so a constructed writer always has a file
    // to close. Copying is deleted so that each file is closed once.
    ~SongWriter() { sf_close(file_); }
    SongWriter(const SongWriter&) = delete;
    SongWriter& operator=(const SongWriter&) = delete;

    // count is the number of samples (frames × channels), not frames.
    void write(const float* samples, std::int64_t count)
    {
        if (depth_ == SampleDepth::f32) {
            check(sf_write_float(file_, samples, count), count);
            return;
        }
        // libsndfile keeps the top bits of a 32-bit int, so quantise to the file's depth first.
        double scale = 32767.0;
        int shift = 16;
        if (depth_ == SampleDepth::u8) {
            scale = 127.0;
            shift = 24;
        }
        if (depth_ == SampleDepth::s24) {
            scale = 8388607.0;
            shift = 8;
        }
        if (depth_ == SampleDepth::s32) {
            scale = 2147483647.0;
            shift = 0;
        }
        std::vector<int> ints(static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) {
            const double v = std::round(std::clamp(static_cast<double>(samples[i]), -1.0, 1.0) * scale);
            // The shift is done in 64 bits. The largest result, 127 × 2^24 or 2147483647 × 1,
            // still fits in an int.
            ints[i] = static_cast<int>(static_cast<std::int64_t>(v) * (std::int64_t{1} << shift));
        }
        check(sf_write_int(file_, ints.data(), count), count);
    }
    void write(const std::int16_t* samples, std::int64_t count) { check(sf_write_short(file_, samples, count), count); }

private:
    void check(sf_count_t written, std::int64_t wanted)
    {
        // A short write throws with libsndfile's error for this file.
        if (written != wanted) throw std::runtime_error("cannot write '" + path_ + "': " + sf_strerror(file_));
    }
    std::string path_;
    SampleDepth depth_;
    SNDFILE* file_ = nullptr;
};

}  // namespace

std::int64_t frame_count(const SongPlan& plan)
{
    // For example, 30 s at 44100 Hz gives 1323000 frames.
    return static_cast<std::int64_t>(std::llround(plan.length_s * plan.sample_rate));
}

std::vector<float> render(const SongPlan& plan)
{
    std::vector<float> out;
    // Renders the whole song in one call, holding count × channels floats in memory.
    render_frames(plan, 0, frame_count(plan), out);
    return out;
}

std::int16_t to_s16(float sample)
{
    const double v = std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0;
    // With the default rounding mode, lrint rounds ties to even. A sample of -1 becomes -32767, so
    // -32768 never occurs.
    return static_cast<std::int16_t>(std::lrint(v));
}

std::vector<std::int16_t> to_s16(const std::vector<float>& samples)
{
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) { return to_s16(s); });
    return out;
}

void write_song(const std::string& path, const std::vector<float>& samples, int sample_rate, int channels,
                SampleDepth depth, FileKind kind)
{
    SongWriter writer(path, sample_rate, channels, depth, kind);
    writer.write(samples.data(), static_cast<std::int64_t>(samples.size()));
}

void write_song_s16(const std::string& path, const std::vector<std::int16_t>& samples, int sample_rate, int channels,
                    FileKind kind)
{
    SongWriter writer(path, sample_rate, channels, SampleDepth::s16, kind);
    writer.write(samples.data(), static_cast<std::int64_t>(samples.size()));
}

void write_song(const std::string& path, const SongPlan& plan, SampleDepth depth, FileKind kind)
{
    SongWriter writer(path, plan.sample_rate, plan.channels, depth, kind);
    const std::int64_t total = frame_count(plan);
    // Each chunk is one second of frames, and the last chunk holds whatever is left. Because
    // rendering uses absolute frame indices, the file matches render(plan) whatever the chunk
    // size.
    const std::int64_t chunk = std::max(1, plan.sample_rate);  // one second at a time
    std::vector<float> block;
    for (std::int64_t first = 0; first < total; first += chunk) {
        render_frames(plan, first, std::min(chunk, total - first), block);
        writer.write(block.data(), static_cast<std::int64_t>(block.size()));
    }
}

SongPlan demo_song(double length_s, int sample_rate, int channels)
{
    SongPlan plan;
    plan.length_s = length_s;
    plan.sample_rate = sample_rate;
    plan.channels = channels;
    plan.seed = 12345;
    plan.noise_amplitude = 0.003;

    // Loudness swells over an 8-second phrase: quiet start, loud middle, softer end.
    for (double t = 0; t <= length_s + 8; t += 8) {
        plan.loudness.push_back({t, 0.25});
        plan.loudness.push_back({t + 3, 1.0});
        plan.loudness.push_back({t + 6, 0.6});
    }
    // A quiet stretch of one second every 20 seconds, starting at 14 s.
    for (double t = 14; t < length_s; t += 20) plan.quiet.push_back({t, 1.0});

    // 120 bpm: kicks on every beat, snares on the off-beats, hats every eighth.
    for (double t = 0.1; t < length_s; t += 0.5) {
        // The fields are time, kind, frequency, amplitude and decay: here a 150 Hz kick every 0.5
        // s from 0.1 s, with a 90 ms decay.
        plan.hits.push_back({t, HitKind::kick, 150, 0.7, 0.09});
        plan.hits.push_back({t + 0.25, HitKind::noise_burst, 0, 0.35, 0.05});
        plan.hits.push_back({t + 0.125, HitKind::noise_burst, 0, 0.12, 0.015});
        plan.hits.push_back({t + 0.375, HitKind::noise_burst, 0, 0.12, 0.015});
    }
    // Chords of four bars each, in the low, mid and high bands.
    const double roots[] = {110.0, 87.31, 130.81, 98.0};
    // bar cycles through the four roots, one 2-second chord each. For bar 0 the tones are 110, 440
    // and 550 Hz, with a 1760 Hz burst at 1 s.
    int bar = 0;
    for (double t = 0; t < length_s; t += 2.0, ++bar) {
        const double r = roots[bar % 4];
        plan.tones.push_back({t, 2.0, r, 0.12, -1});
        plan.tones.push_back({t, 2.0, r * 4, 0.06, -1});
        plan.tones.push_back({t, 2.0, r * 5, 0.05, -1});
        plan.hits.push_back({t + 1.0, HitKind::tone_burst, r * 16, 0.2, 0.2});
    }
    return plan;
}

SongPlan tone_song(double length_s, double frequency_hz, double amplitude, int sample_rate, int channels)
{
    SongPlan plan;
    plan.length_s = length_s;
    plan.sample_rate = sample_rate;
    plan.channels = channels;
    // The tone lasts length_s + 1 so that, after ceil and the clamp to the song's frames, it
    // sounds through the very last frame.
    plan.tones.push_back({0, length_s + 1, frequency_hz, amplitude, -1});
    return plan;
}

}  // namespace song_synth
