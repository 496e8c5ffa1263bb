// analysis_bench — how long the music analysis takes: the envelope, the terrain curve and the
// terrain sampled from it for 10-minute and 2-hour stereo songs, and one frame's update_analysis
// with both debug views on. Usage: analysis_bench [minutes ...]
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "analysis/update_analysis.h"
#include "level/terrain_sampling.h"
#include "platform/graphic_context.h"
#include "platform/sound_engine.h"
#include "shell/common/dev_settings.h"

namespace {

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Music-like 44.1 kHz stereo: a noise floor under a beat of decaying hits, loudness swelling slowly.
std::vector<std::int16_t> make_song(double minutes)
{
    const std::int64_t frames = static_cast<std::int64_t>(minutes * 60 * 44100);
    std::vector<std::int16_t> values(static_cast<std::size_t>(frames * 2));
    std::uint32_t state = 1;
    for (std::int64_t f = 0; f < frames; ++f) {
        state = state * 1664525u + 1013904223u;
        const double time = f / 44100.0;
        const double since_beat = std::fmod(time, 0.5);
        const double swell = 0.6 + 0.4 * std::sin(time * 0.3);
        const double noise = (static_cast<int>(state >> 16) - 32768) / 32768.0 * 0.05;
        const double hit = std::exp(-since_beat / 0.08) * std::sin(2 * M_PI * 80 * since_beat);
        const auto v = static_cast<std::int16_t>(std::lround(28000 * swell * (0.8 * hit + noise)));
        values[static_cast<std::size_t>(2 * f)] = v;
        values[static_cast<std::size_t>(2 * f + 1)] = v;
    }
    return values;
}

void bench_song(double minutes)
{
    const std::vector<std::int16_t> values = make_song(minutes);
    AudioStreamFormat format;
    format.channel_count = 2;
    format.frame_count = static_cast<std::int32_t>(values.size() / 2);
    format.sample_rate = 44100;
    format.sample_format = SampleFormat::s16;
    const std::uint32_t play_ms = static_cast<std::uint32_t>(minutes * 60000);

    // For comparison: what copying the decoded song into fresh memory alone costs on this machine.
    auto start = Clock::now();
    {
        std::vector<std::int16_t> copy(values);
        if (copy.empty()) std::puts("");
    }
    const double copy_s = seconds_since(start);

    start = Clock::now();
    // The envelope reads a shared block; this one outlives every read below.
    const std::shared_ptr<const void> block(values.data(), [](const void*) {});
    build_envelope_from(format, block, play_ms, static_cast<std::int64_t>(values.size() * 2));
    const double envelope_s = seconds_since(start);

    start = Clock::now();
    const PeakSpline curve;
    const double fit_s = seconds_since(start);

    // The level's own sampling, over the song's length as the game passes it to the world.
    start = Clock::now();
    const std::vector<TerrainPoint> terrain =
        sample_terrain(static_cast<float>(play_ms / 1000.0), [&curve](float x) { return curve.value_at(x); });
    const double sample_s = seconds_since(start);
    double checksum = 0;
    for (const TerrainPoint& p : terrain) checksum += p.height;
    const std::size_t samples = terrain.size();

    std::printf(
        "%6.1f min song: envelope %.3f s (%zu entries), curve fit %.3f s (%zu key points), "
        "%lld curve samples %.3f s; total %.3f s (a bare copy of the song: %.3f s)  [checksum %.3f]\n",
        minutes, envelope_s, envelope.size(), fit_s, curve.points.size(), static_cast<long long>(samples), sample_s,
        envelope_s + fit_s + sample_s, copy_s, checksum);
}

void bench_frame()
{
    const std::vector<std::int16_t> values = make_song(2);
    AudioStreamFormat format;
    format.channel_count = 2;
    format.frame_count = static_cast<std::int32_t>(values.size() / 2);
    format.sample_rate = 44100;
    const std::shared_ptr<const void> block(values.data(), [](const void*) {});
    build_envelope_from(format, block, 120000, static_cast<std::int64_t>(values.size() * 2));
    GraphicContext gc = GraphicContext::offscreen();
    for (int views = 0; views < 2; ++views) {
        show_spectrum_view = show_envelope_view = views == 1;
        update_analysis(gc, 1.0f);  // the first call makes the transform and the font
        const int frames = 2000;
        const auto start = Clock::now();
        for (int i = 0; i < frames; ++i) update_analysis(gc, 10.0f + i / 60.0f);
        std::printf("update_analysis, views %s: %.1f us a call (mean of %d)\n", views ? "on " : "off",
                    seconds_since(start) / frames * 1e6, frames);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<double> minutes;
    for (int i = 1; i < argc; ++i) minutes.push_back(std::atof(argv[i]));
    if (minutes.empty()) minutes = {10, 120};
    for (double m : minutes) bench_song(m);
    bench_frame();
    return 0;
}
