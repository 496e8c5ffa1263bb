// tone_spectrum.cpp — a windowed double-precision spectrum: the tone's main lobe gives its level,
// the largest line outside it is the spur.
#include "tools/sound_quality_bench/tone_spectrum.h"

#include <kissfft/kissfft.hh>

#include <cmath>
#include <complex>
#include <stdexcept>
#include <vector>

namespace {

// Seven-term Blackman-Harris: side lobes near −180 dB, main lobe 8 bins either side.
std::vector<double> window(std::int64_t n)
{
    constexpr double a[] = {0.27105140069342, 0.43329793923448, 0.21812299954311, 0.06592544638803,
                            0.01081174209837, 0.00077658482522, 0.00001388721735};
    std::vector<double> w(static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) {
        const double x = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        double v = 0;
        for (int k = 0; k < 7; ++k) v += (k % 2 ? -1 : 1) * a[k] * std::cos(k * x);
        w[static_cast<std::size_t>(i)] = v;
    }
    return w;
}

// Bins either side of the tone's peak that belong to its main lobe, with a margin.
constexpr int lobe_bins = 12;
// Bins at the bottom left out: a spur is a tone, not the edge of the spectrum.
constexpr int lowest_bin = 8;

}  // namespace

ToneSpectrum measure_tone(std::span<const std::int16_t> samples, int channels, int channel, int sample_rate,
                          double tone_hz)
{
    const std::int64_t n = tone_spectrum_frames;
    const std::int64_t frames = channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    if (frames < n) throw std::runtime_error("too few frames for a tone spectrum");
    const int tone_bin = static_cast<int>(std::lround(tone_hz * static_cast<double>(n) / sample_rate));
    if (tone_bin - lobe_bins < lowest_bin || tone_bin + lobe_bins > n / 2)
        throw std::runtime_error("the tone lies too close to the ends of the spectrum");

    static const std::vector<double> w = window(n);
    std::vector<std::complex<double>> in(static_cast<std::size_t>(n)), out(static_cast<std::size_t>(n));
    const std::int64_t first = (frames - n) / 2;
    double w2 = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        const double v = samples[static_cast<std::size_t>((first + i) * channels + channel)];
        in[static_cast<std::size_t>(i)] = v * w[static_cast<std::size_t>(i)];
        w2 += w[static_cast<std::size_t>(i)] * w[static_cast<std::size_t>(i)];
    }
    kissfft<double>(static_cast<std::size_t>(n), false).transform(in.data(), out.data());
    auto power = [&](std::int64_t k) { return std::norm(out[static_cast<std::size_t>(k)]); };

    std::int64_t peak = tone_bin;
    for (std::int64_t k = tone_bin - 3; k <= tone_bin + 3; ++k)
        if (power(k) > power(peak)) peak = k;
    // The lobe's energy is the tone's, wherever between two bins it lies: A = 2·sqrt(ΣX² / (N·Σw²)).
    double lobe = 0;
    for (std::int64_t k = peak - lobe_bins; k <= peak + lobe_bins; ++k) lobe += power(k);
    ToneSpectrum result;
    result.level = 2 * std::sqrt(lobe / (static_cast<double>(n) * w2));

    double spur = 0;
    std::int64_t spur_bin = lowest_bin;
    for (std::int64_t k = lowest_bin; k <= n / 2; ++k) {
        if (std::abs(k - peak) <= lobe_bins) continue;
        if (power(k) > spur) {
            spur = power(k);
            spur_bin = k;
        }
    }
    result.spur_db = spur > 0 ? 10 * std::log10(spur / power(peak)) : -400.0;
    result.spur_hz = static_cast<double>(spur_bin) * sample_rate / static_cast<double>(n);
    return result;
}
