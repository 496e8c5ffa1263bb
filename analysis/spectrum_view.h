// spectrum_view.h — the F11 debug view of the music analysis: the spectrum as bars from the top edge.
#pragma once

class GraphicContext;

// One bar per bin hanging from the top edge, magnitude pixels long, coloured by bin group.
void draw_spectrum_view(GraphicContext& gc);
