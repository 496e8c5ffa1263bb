// envelope_view.h — the F12 debug view of the music analysis: the envelope graph around the world's time.
#pragma once

class GraphicContext;

// Axes, the blue levels of the entries on screen and the orange chain of their peak averages.
void draw_envelope_view(GraphicContext& gc, float t);
