// The per-frame spectrum: the window, the log-frequency positions and weighted magnitudes, the
// early return near the song's ends, and no allocation once the first analysis has run.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "analysis/envelope.h"
#include "analysis/spectrum.h"
#include "support/analysis_fixtures.h"

using namespace analysis_fixtures;

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of this test program, to show that an analysis makes none.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::vector<std::int16_t> tone(double frequency, int rate, int channels, double seconds, double amplitude = 12000)
{
    return make_values(static_cast<std::int64_t>(seconds * rate), channels, [&](std::int64_t f, int) {
        return static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * f / rate)));
    });
}

int loudest_bin()
{
    int best = 1;
    for (int i = 1; i < spectrum_bins; ++i)
        if (spectrum[i].magnitude > spectrum[best].magnitude) best = i;
    return best;
}

}  // namespace

TEST(Spectrum, PureTonePeaksInTheBinItsFrequencyPredicts)
{
    // Bin k stands for k × V / 4096 cycles per second of the interleaved sequence.
    struct Case {
        int bin;
        int rate;
        int channels;
    };
    const Case cases[] = {{100, 44100, 1}, {40, 44100, 2}, {7, 48000, 2}, {300, 44100, 1}};
    for (const Case& c : cases) {
        const int V = c.rate * c.channels;
        const double frequency = c.bin * static_cast<double>(V) / 4096;
        build_from(tone(frequency, c.rate, c.channels, 2.0), c.rate, c.channels);
        analyze_spectrum_at(0.5f);
        EXPECT_EQ(loudest_bin(), c.bin) << c.rate << " Hz, " << c.channels << " channels";
    }
}

TEST(Spectrum, PositionsLieOnALogAxisAndBinZeroAtMinusInfinity)
{
    build_from(tone(1000, 44100, 1, 1.0), 44100, 1);
    analyze_spectrum_at(0.1f);
    EXPECT_TRUE(std::isinf(spectrum[0].position) && spectrum[0].position < 0);
    EXPECT_EQ(spectrum[0].magnitude, 0.0f);
    EXPECT_EQ(spectrum[1].position, 0.0f);
    EXPECT_NEAR(spectrum[2].position, 102.4f, 1e-3);
    EXPECT_NEAR(spectrum[1023].position, 1023.86f, 1e-2);
}

TEST(Spectrum, MagnitudeIsTheAmplitudeWeightedByBinToThePowerPoint4)
{
    // A single impulse has the same amplitude in every bin: the window's weight there × its height.
    std::vector<std::int16_t> values(44100, 0);
    values[2048] = 10000;
    build_from(values, 44100, 1);
    analyze_spectrum_at(0.0f);
    const double amplitude = fft_input[2048];
    for (int bin : {1, 10, 100, 1023}) {
        const double expected = std::pow(bin, 0.4) * amplitude / 10000000 * 100;
        EXPECT_NEAR(spectrum[bin].magnitude, expected, expected * 1e-4) << bin;
    }
    EXPECT_NEAR(spectrum[10].magnitude / spectrum[1].magnitude, 2.51, 0.01);
    EXPECT_NEAR(spectrum[1023].magnitude / spectrum[1].magnitude, 15.99, 0.01);
}

TEST(Spectrum, WindowUsesTheConstantsPoint54Point46And6Point28)
{
    const std::vector<std::int16_t> values(44100, 1000);
    build_from(values, 44100, 1);
    analyze_spectrum_at(0.0f);
    EXPECT_EQ(fft_input[0], (0.54f - 0.46f) * 1000);
    EXPECT_NEAR(fft_input[4095] / 1000, 0.0800023f, 1e-7);
    EXPECT_NEAR(fft_input[2047] / 1000, 1.0f, 1e-5);
}

TEST(Spectrum, AllZeroWindowGivesZeroEverywhere)
{
    std::vector<std::int16_t> values = tone(500, 44100, 1, 2.0);
    for (std::size_t i = 44100; i < values.size(); ++i) values[i] = 0;
    build_from(values, 44100, 1);
    analyze_spectrum_at(0.2f);
    ASSERT_GT(spectrum[loudest_bin()].magnitude, 0.0f);
    analyze_spectrum_at(1.2f);
    for (int i = 0; i < spectrum_bins; ++i) EXPECT_EQ(spectrum[i].magnitude, 0.0f) << i;
}

TEST(Spectrum, WindowBeforeTheStartOrReachingTheEndLeavesTheSpectrumAlone)
{
    // 1024 values a second and 8192 values: a window fits while index + 4096 < 8192.
    std::vector<std::int16_t> values = tone(100, 1024, 1, 8.0);
    build_from(values, 1024, 1);
    analyze_spectrum_at(1.0f);
    const SpectrumBin kept = spectrum[30];
    const float kept_input = fft_input[10];

    // Zero the song from value 1024 on; any analysis that runs there shows an empty spectrum.
    for (std::size_t i = 1024; i < values.size(); ++i) values[i] = 0;
    build_from(values, 1024, 1);
    for (float t : {-1.0f / 1024, -5.0f, 4.0f, 4.5f, 100.0f, std::nanf(""), INFINITY, -INFINITY}) {
        analyze_spectrum_at(t);
        EXPECT_EQ(spectrum[30].magnitude, kept.magnitude) << t;
        EXPECT_EQ(fft_input[10], kept_input) << t;
    }
    analyze_spectrum_at(4095.0f / 1024);  // index 4095: the last window that fits
    EXPECT_EQ(spectrum[30].magnitude, 0.0f);

    // Just before 0 truncates to the first value, so the analysis runs.
    build_from(tone(100, 1024, 1, 8.0), 1024, 1);
    analyze_spectrum_at(-0.5f / 1024);
    EXPECT_EQ(fft_input[10], kept_input);
    EXPECT_EQ(spectrum[30].magnitude, kept.magnitude);
}

TEST(Spectrum, AnalysisAllocatesNothingAfterItsFirstCall)
{
    build_from(tone(700, 44100, 2, 3.0), 44100, 2);
    analyze_spectrum_at(0.1f);
    const long before = allocations.load();
    for (float t = 0; t < 2.5f; t += 0.05f) analyze_spectrum_at(t);
    EXPECT_EQ(allocations.load(), before);
}
