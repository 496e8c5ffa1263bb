// update_analysis.h — the music analysis's per-frame step: the look-ahead detections that place
// glass planes, the current detections, and the debug views.
#pragma once

class GraphicContext;

// t is the frame's song time in seconds.
void update_analysis(GraphicContext& gc, float t);
