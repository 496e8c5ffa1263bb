// random.h — the game's one pseudo-random generator. It starts at 1 and is never reseeded,
// so every run draws the same sequence (the first lights of every run look alike).
#pragma once
#include <cstdint>

// A whole number from 0 to 32767.
int random_draw();
// The generator's state, for tests that need a known starting point.
std::uint32_t random_state();
void set_random_state(std::uint32_t state);
