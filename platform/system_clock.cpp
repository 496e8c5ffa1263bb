// system_clock.cpp — milliseconds from a monotonic clock, or from a source a test installs.
#include "platform/system_clock.h"

#include <chrono>
#include <utility>

namespace system_clock {
namespace {
std::function<std::uint32_t()>& time_source()
{
    static std::function<std::uint32_t()> source;
    return source;
}

std::chrono::steady_clock::time_point start_of_run()
{
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

// Taken while static objects are built, so the count starts near the start of the process.
[[maybe_unused]] const auto start_now = start_of_run();
}  // namespace

std::uint32_t get_time()
{
    if (const auto& source = time_source()) return source();
    const auto elapsed = std::chrono::steady_clock::now() - start_of_run();
    // Wraps after about 49 days, as a 32-bit millisecond count does.
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void set_time_source(std::function<std::uint32_t()> source) { time_source() = std::move(source); }
}  // namespace system_clock
