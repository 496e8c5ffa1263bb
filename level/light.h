// light.h — one light of the lights backdrop: where it stands, how large, and how far into its show.
#pragma once
#include <cstdint>

struct Light {
    // Places the light in its third of the screen (three random draws) and starts it at phase_ms.
    Light(std::int32_t index, float phase_ms);
    // A new place and size, and the show from its start.
    void respawn();

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t index = 0;  // 0, 1 or 2: the 341-px third of the screen it appears in
    float phase_ms = 0;      // visible while 0 ≤ phase_ms < 3000
    float scale = 1;         // 0.5 … 1

private:
    void place();
};
