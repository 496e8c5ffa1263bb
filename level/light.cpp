/*
 * Places a light at random in its 341-px third and sets or restarts its show phase; each placement
 * makes three random draws, for scale, x and y, in that order.
 */
#include "level/light.h"

#include <cmath>

#include "shell/common/random.h"

namespace {
double random_fraction() { return random_draw() / 32767.0; }
}  // namespace

Light::Light(std::int32_t index_, float phase) : phase_ms(phase)
{
    index = index_;
    place();
}

void Light::respawn()
{
    place();
    phase_ms = 0;
}

void Light::place()
{
    scale = static_cast<float>(random_fraction() * 0.5 + 0.5);
    // Within the light's third, pulled left by half its drawn width.
    const double u = random_fraction();
    // Example: index 1, u 0, scale 1 gives x = 341 − 182 = 159; u 1 gives 500.
    x = 341 * index - static_cast<std::int32_t>(std::trunc(u * -341 + static_cast<double>(scale) * 364 * 0.5));
    y = static_cast<std::int32_t>(std::trunc(random_fraction() * 384));
}
