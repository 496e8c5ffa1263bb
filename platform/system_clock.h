// system_clock.h — the millisecond clock, with a seam for tests to drive it.
#pragma once
#include <cstdint>
#include <functional>

namespace system_clock {
// Milliseconds since an arbitrary start, from a monotonic clock.
std::uint32_t get_time();
// Makes get_time() answer from this function; an empty function restores the real clock.
void set_time_source(std::function<std::uint32_t()> source);
}  // namespace system_clock
