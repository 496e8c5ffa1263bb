// analysis_views.h — the two debug views of the music analysis: the spectrum bars (F11) and the
// envelope graph around the world's time (F12).
#pragma once

class GraphicContext;

// One bar per bin hanging from the top edge, magnitude pixels long, coloured by bin group.
void draw_spectrum_view(GraphicContext& gc);

// Axes, the blue levels of the entries on screen and the orange chain of their peak averages.
void draw_envelope_view(GraphicContext& gc, float t);
