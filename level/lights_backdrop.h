// lights_backdrop.h — the world's second sky: a purple backdrop with fading lights and wisps.
// It keeps its own clock: each update advances it by the song time since the previous one.
#pragma once
#include <memory>
#include "level/light.h"
#include "platform/image.h"
#include "platform/sprite.h"

class GraphicContext;

class LightsBackdrop {
public:
    // Makes the run's first 17 random draws: a phase and a placement for each light, then the wisps.
    explicit LightsBackdrop(GraphicContext& gc);
    ~LightsBackdrop();
    LightsBackdrop(const LightsBackdrop&) = delete;
    LightsBackdrop& operator=(const LightsBackdrop&) = delete;

    void update(float song_time_s);
    void draw(GraphicContext& gc);

    std::unique_ptr<Sprite> light_a;  // "lights/0.png": every light's first sprite
    std::unique_ptr<Sprite> light_b;  // "lights/1.png": faded in over it
    std::unique_ptr<Light> lights[3];
    Image backdrop;  // "backgrounds/lights-purple.jpg"
    float last_time_s = 0;
    float light_timer_ms = 0;       // since the lights were last offered a respawn
    bool skip_next_update = false;  // the next update only records the song time
    float wisp_timer_ms = 0;        // since the wisps were last switched; drives their fade
    std::unique_ptr<Sprite> wisps[5];
    bool wisp_on[5] = {};
};

// The alphas of a light's two sprites at a phase of its 3000-ms show; negative means not drawn.
struct LightAlphas {
    float a;
    float b;
};
LightAlphas light_alphas(float phase_ms);

// The wisps' common fade over a 4000-ms cycle: in over the first third, out over the last.
float wisp_fade(float wisp_timer_ms);
