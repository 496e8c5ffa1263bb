#include "analysis/update_analysis.h"

#include "analysis/band_detection.h"
#include "analysis/envelope_view.h"
#include "analysis/spectrum.h"
#include "analysis/spectrum_view.h"
#include "shell/common/dev_settings.h"

void update_analysis(GraphicContext& gc, float t)
{
    // About the song time at the screen's right edge, where the world places a glass plane for a hit.
    const float look_ahead = (visible_seconds + t) - 1;
    analyze_spectrum_at(look_ahead);
    detect_all_bands(look_ahead_pass, gc);

    analyze_spectrum_at(t);
    detect_all_bands(current_pass, gc);

    if (show_spectrum_view) draw_spectrum_view(gc);
    if (show_envelope_view) draw_envelope_view(gc, t);
}
