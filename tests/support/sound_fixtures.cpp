// sound_fixtures.cpp — scratch directories, ffmpeg runs and tone measures for the sound tests.
#include "support/sound_fixtures.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

SoundTempDir::SoundTempDir()
{
    // Names come from random_device so separate test programs rarely clash. create_directory
    // returns false when the name is taken, and after 100 taken names the constructor throws.
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("quenvale-sound-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temp directory");
}

SoundTempDir::~SoundTempDir()
{
    // The error_code form keeps the destructor from throwing; if removal fails, the directory is
    // left behind.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool ffmpeg_available()
{
    // The static keeps the first answer, so ffmpeg is probed only once per program.
    static const bool available = std::system("ffmpeg -hide_banner -version >/dev/null 2>&1") == 0;
    return available;
}

bool ffmpeg_run(const std::string& args)
{
    // The args must name the input and the output. -y overwrites an existing output and -nostdin
    // keeps ffmpeg off the terminal. All output is discarded, so a failure shows only as false.
    const std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -y " + args + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

double tone_frequency(std::span<const std::int16_t> samples, int channels, int channel, std::int64_t first,
                      std::int64_t count, int sample_rate)
{
    // Time of the first and last upward crossing, interpolated between samples.
    double first_cross = -1, last_cross = -1;
    int crossings = 0;
    for (std::int64_t f = first + 1; f < first + count; ++f) {
        const double a = samples[(f - 1) * channels + channel];
        const double b = samples[f * channels + channel];
        if (a < 0 && b >= 0) {
            // This is linear interpolation: a = −100 and b = 300 at frame f put the crossing at f
            // − 1 + 0.25.
            const double at = static_cast<double>(f - 1) + (-a) / (b - a);
            if (first_cross < 0) first_cross = at;
            last_cross = at;
            ++crossings;
        }
    }
    // With fewer than two crossings there is no period to measure.
    if (crossings < 2) return 0;
    // There are crossings − 1 whole periods between the first and last crossing. For example, 11
    // crossings 440 frames apart at 44,100 Hz give 10 × 44100 / 440 ≈ 1002 Hz.
    return (crossings - 1) * sample_rate / (last_cross - first_cross);
}

double rms_level(std::span<const std::int16_t> samples, int channels, int channel, std::int64_t first,
                 std::int64_t count)
{
    double sum = 0;
    for (std::int64_t f = first; f < first + count; ++f) {
        const double v = samples[f * channels + channel];
        sum += v * v;
    }
    // An empty range gives 0 instead of dividing by zero.
    return count > 0 ? std::sqrt(sum / count) : 0;
}
