/*
 * Takes the band's strongest bin, averages it with the recent maxima in history, and reports
 * through callback whether it beats both min_level and factor times that mean.
 */
#include "analysis/band_detector.h"

#include "analysis/spectrum.h"

void detect_band_peak(int first_bin, int end_bin, std::deque<float>& history, float min_level, float factor,
                      std::function<void(bool)> callback)
{
    float m = spectrum[first_bin].magnitude;
    for (int i = first_bin + 1; i < end_bin; ++i)
        if (spectrum[i].magnitude > m) m = spectrum[i].magnitude;

    // With 24 held values the new maximum makes 25, so the mean covers 25 and the trim below
    // restores 24.
    history.push_front(m);
    // Summed front to back in single precision; the mean includes m itself.
    float sum = 0;
    for (float value : history) sum += value;
    const float mean = sum / static_cast<float>(history.size());

    if (m >= min_level && m >= mean * factor) {
        callback(true);
        // After a hit, the next means average only this maximum and later ones.
        history.clear();
        history.push_front(m);
    } else {
        callback(false);
    }
    if (history.size() > band_history_length) history.pop_back();
}
