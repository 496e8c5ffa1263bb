/*
 * A linear congruential generator over one shared 32-bit state that wraps modulo 2^32.
 */
#include "shell/common/random.h"

namespace {
std::uint32_t state = 1;
}  // namespace

int random_draw()
{
    state = state * 214013u + 2531011u;
    // Keeps bits 16 to 30; from state 1 the first draw is 41.
    return static_cast<int>((state >> 16) & 0x7FFF);
}

std::uint32_t random_state() { return state; }

void set_random_state(std::uint32_t s) { state = s; }
