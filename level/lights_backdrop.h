// lights_backdrop.h — the world's second sky: a purple backdrop with fading lights and wisps.
#pragma once

class GraphicContext;

class LightsBackdrop {
public:
    explicit LightsBackdrop(GraphicContext& gc);
    ~LightsBackdrop();
};
