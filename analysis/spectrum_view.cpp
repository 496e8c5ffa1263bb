#include "analysis/spectrum_view.h"

#include <cmath>

#include "analysis/spectrum.h"
#include "platform/colour.h"
#include "platform/graphic_context.h"

namespace {

// The view's own colour groups; at their edges they differ from the detector bands.
const Colour& bar_colour(int bin)
{
    if (bin <= 5) return Colour::red;
    if (bin <= 10) return Colour::blue;
    if (bin <= 40) return Colour::green;
    if (bin <= 100) return Colour::purple;
    if (bin <= 230) return Colour::orange;
    return Colour::salmon;
}

}  // namespace

void draw_spectrum_view(GraphicContext& gc)
{
    for (int i = 0; i < spectrum_bins; ++i) {
        const float x = spectrum[i].position;
        const float x_end = x + 1;
        const float length = spectrum[i].magnitude;
        // Bin 0 sits at negative infinity on the log axis and shows no line.
        if (!std::isfinite(x) || !std::isfinite(length)) continue;
        draw::line(gc, x, 0, x_end, length, bar_colour(i));
    }
}
