#include "analysis/spectrum.h"

#include <cmath>
#include <cstdint>

#include "analysis/envelope.h"

SpectrumBin spectrum[spectrum_bins];
float fft_input[fft_size];
kiss_fft_cpx fft_output[fft_size / 2 + 1];

namespace {

// One configuration serves every analysis; it lives until exit.
kiss_fftr_cfg transform_config = nullptr;

// What depends on the bin alone: its place on the log axis and its weight 2^(position / 256) = i^0.4.
// The same roundings as computing them afresh, so the spectrum is identical; only cheaper.
float bin_position[spectrum_bins];
double bin_weight[spectrum_bins];
float window_weight[fft_size];

void prepare_tables()
{
    for (int i = 0; i < fft_size; ++i) {
        const float argument = static_cast<float>(static_cast<double>(6.28f) * i / 4095);
        const float cosine = static_cast<float>(std::cos(static_cast<double>(argument)));
        window_weight[i] = 0.54f - 0.46f * cosine;
    }
    const double L = 1024 / static_cast<double>(static_cast<float>(std::log10(1024.0)));
    for (int i = 0; i < spectrum_bins; ++i) {
        const float decades = static_cast<float>(std::log10(static_cast<double>(i)));
        bin_position[i] = static_cast<float>(decades * L);
        bin_weight[i] = std::pow(2.0, static_cast<double>(bin_position[i] * 0.0009765625f * 4));
    }
}

}  // namespace

void analyze_spectrum_at(float t)
{
    if (transform_config == nullptr) {
        transform_config = kiss_fftr_alloc(fft_size, 0, nullptr, nullptr);
        prepare_tables();
    }

    const std::int64_t V = pcm_values_per_second;
    const std::int64_t N = pcm_byte_count / 2;
    // Truncated toward zero, so a start just before 0 still reads from the first value.
    const double start = static_cast<double>(V) * static_cast<double>(t);
    if (!(start > -1.0) || !(start < static_cast<double>(N))) return;  // also NaN and infinities
    const std::int64_t index = static_cast<std::int64_t>(start);
    if (index < 0 || index + fft_size >= N || pcm_values == nullptr) return;

    // The values as they lie in the interleaved block: a stereo window alternates channels.
    const std::int16_t* value = pcm_values + index;
    for (int i = 0; i < fft_size; ++i) fft_input[i] = window_weight[i] * static_cast<float>(value[i]);

    kiss_fftr(transform_config, fft_input, fft_output);

    for (int i = 0; i < spectrum_bins; ++i) {
        const float r = fft_output[i].r * fft_output[i].r + fft_output[i].i * fft_output[i].i;
        const float a = std::sqrt(r);
        spectrum[i].position = bin_position[i];
        spectrum[i].magnitude = static_cast<float>(bin_weight[i] * (static_cast<double>(a) / 10000000 * 100));
    }
}
