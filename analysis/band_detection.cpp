#include "analysis/band_detection.h"

#include <array>
#include <deque>
#include <functional>

#include "analysis/band_detector.h"
#include "platform/colour.h"
#include "platform/font.h"
#include "platform/graphic_context.h"
#include "shell/common/dev_settings.h"

std::map<music::FreqRange, bool> peak_map;

namespace {

// Made on the first pass of the detectors, with that pass's graphic context; lives until exit.
Font& peak_label_font(GraphicContext& gc)
{
    static Font font(gc, "Tahoma", 20);
    return font;
}

}  // namespace

void on_band_peak(GraphicContext& gc, int mode, music::FreqRange band, bool hit)
{
    if (mode == look_ahead_pass) {
        peak_map[band] = hit;
    } else if (mode == current_pass && hit && show_spectrum_view) {
        const BandLimits& limits = band_table[static_cast<int>(band)];
        peak_label_font(gc).draw_text(gc, limits.label_x, 200, "Peak!", Colour::black);
    }
}

void detect_all_bands(int mode, GraphicContext& gc)
{
    peak_label_font(gc);
    if (mode != current_pass && mode != look_ahead_pass) return;

    // Each band's pair of histories, indexed by mode; a band's pair appears on its first use.
    static std::map<music::FreqRange, std::array<std::deque<float>, 2>> band_histories;

    const music::BandCallback callback = [&gc, mode](music::FreqRange band, bool hit) {
        on_band_peak(gc, mode, band, hit);
    };
    for (int b = 0; b < music::freq_range_count; ++b) {
        const music::FreqRange band = static_cast<music::FreqRange>(b);
        std::deque<float>& history = band_histories[band][mode];
        // The band is bound in by value; small enough for the wrapper to hold without allocating.
        const std::function<void(bool)> bound = [&callback, band](bool hit) { callback(band, hit); };
        const BandLimits& limits = band_table[b];
        detect_band_peak(limits.first_bin, limits.end_bin, history, limits.min_level, limits.factor, bound);
    }
}
