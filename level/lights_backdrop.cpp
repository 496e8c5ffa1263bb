/*
 * Runs the lights backdrop on its own clock. update turns the change in song time into
 * milliseconds and advances each light's phase and two timers. Every 350 ms, each light outside
 * its show may respawn, and every 4000 ms each wisp is switched on or off afresh. draw paints the
 * backdrop, then each light's two sprites at the alphas light_alphas gives for its phase, then the
 * enabled wisps at the shared wisp_fade alpha.
 */
#include "level/lights_backdrop.h"

#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"
#include "shell/common/random.h"

namespace {
constexpr float show_ms = 3000;  // one light's show: fade in, hold, second sprite, fade out
constexpr float respawn_every_ms = 350;
constexpr float respawn_chance = 0.8f;
constexpr float wisp_cycle_ms = 4000;
constexpr float wisp_chance = 0.5f;
// A negative alpha marks a sprite draw skips; draw tests alpha >= 0.
constexpr float not_drawn = -1;

double random_fraction() { return random_draw() / 32767.0; }

std::unique_ptr<Sprite> load_one_frame_sprite(GraphicContext& gc, const std::string& name)
{
    return std::make_unique<Sprite>(load_sprite(gc, data_path(name)));
}

// light_a and light_b are shared by all three lights, so alpha and scale are set again before
// every draw.
void draw_light_sprite(GraphicContext& gc, Sprite& sprite, float alpha, const Light& light)
{
    sprite.set_alpha(alpha);
    sprite.set_scale(light.scale, light.scale);
    sprite.draw(gc, light.x, light.y);
}
}  // namespace

LightAlphas light_alphas(float p)
{
    // Negated so that a phase that is not a number is hidden too.
    if (!(p >= 0 && p < show_ms)) return {not_drawn, not_drawn};
    const double phase = p;
    // Example: at 300 ms the first sprite is at alpha 0.5 and the second is not drawn.
    if (p < 600) return {static_cast<float>(phase / 600), not_drawn};
    if (p < 1200) return {1, not_drawn};
    // The float just above 1800: at exactly 1800 the second sprite is still fading in, at alpha 1.
    if (p < 1800.0001f) return {1, static_cast<float>((phase - 1200) / 600)};
    if (p < 2400) return {1, 1};
    // Example: at 2700 ms, fade = 1 − 300/600 = 0.5 for both sprites.
    const float fade = static_cast<float>(1 - (phase - 2400) / 600);
    return {fade, fade};
}

float wisp_fade(float w)
{
    constexpr float third = 1333.3334f;       // 4000/3 as a float
    constexpr float two_thirds = 2666.6667f;  // 8000/3 as a float
    const double timer = w;
    // Example: at 2000 ms the wisps are fully shown; at 3333 ms the fade is about 0.5.
    if (w < third) return static_cast<float>(timer / third);
    if (w > two_thirds) return static_cast<float>(1 - (timer - two_thirds) / third);
    return 1;
}

LightsBackdrop::LightsBackdrop(GraphicContext& gc)
{
    backdrop = Image(gc, data_path("backgrounds/lights-purple.jpg"));
    last_time_s = 0;
    light_timer_ms = 0;
    wisp_timer_ms = 0;
    skip_next_update = false;
    light_a = load_one_frame_sprite(gc, "lights/0.png");
    light_b = load_one_frame_sprite(gc, "lights/1.png");
    for (int i = 0; i < 3; ++i) {
        // Each light starts at a random point in 0…3000 ms, so the three lights begin at different
        // points of their show.
        const float phase = static_cast<float>(random_fraction() * show_ms);
        lights[i] = std::make_unique<Light>(i, phase);
    }
    for (int n = 0; n < 5; ++n) wisps[n] = load_one_frame_sprite(gc, "lights/wisp" + number_to_string(n) + ".png");
    for (int n = 0; n < 5; ++n) wisp_on[n] = random_fraction() < wisp_chance;
}

LightsBackdrop::~LightsBackdrop() = default;

void LightsBackdrop::update(float song_time_s)
{
    // last_time_s is recorded before the skip test, so after a switch back to the lights the time
    // spent on the day sky is not added as one large step.
    const float step = static_cast<float>((static_cast<double>(song_time_s) - last_time_s) * 1000);
    last_time_s = song_time_s;
    if (skip_next_update) {
        skip_next_update = false;
        return;
    }

    // Phases keep growing past 3000 while a light waits for a respawn; light_alphas hides it
    // meanwhile.
    for (auto& light : lights) light->phase_ms += step;

    light_timer_ms += step;
    if (light_timer_ms > respawn_every_ms) {
        // Reset to 0 rather than reduced by 350, so any overshoot is dropped and each check comes
        // at least 350 ms after the last.
        light_timer_ms = 0;
        for (auto& light : lights) {
            // A light still in its show is left alone and draws nothing.
            if (light->phase_ms >= 0 && light->phase_ms < show_ms) continue;
            // Each waiting light makes its own draw and respawns when it falls below 0.8; respawn
            // sets the phase to 0, which starts the show again.
            if (random_fraction() < respawn_chance) light->respawn();
        }
    }

    wisp_timer_ms += step;
    if (wisp_timer_ms > wisp_cycle_ms) {
        wisp_timer_ms = 0;
        // Each wisp is on when its draw falls below 0.5, drawn independently of the others.
        for (bool& on : wisp_on) on = random_fraction() < wisp_chance;
    }
}

void LightsBackdrop::draw(GraphicContext& gc)
{
    // The backdrop is painted first, so the lights and wisps are drawn over it.
    backdrop.draw(gc, 0, 0);
    for (const auto& light : lights) {
        const LightAlphas alphas = light_alphas(light->phase_ms);
        if (alphas.a >= 0) draw_light_sprite(gc, *light_a, alphas.a, *light);
        if (alphas.b >= 0) draw_light_sprite(gc, *light_b, alphas.b, *light);
    }
    // One fade for all wisps, taken from the shared wisp timer.
    const float fade = wisp_fade(wisp_timer_ms);
    for (int n = 0; n < 5; ++n) {
        if (!wisp_on[n]) continue;
        wisps[n]->set_alpha(fade);
        wisps[n]->draw(gc, 0, 0);
    }
}
