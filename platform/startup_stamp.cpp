// startup_stamp.cpp — each step's moment is kept in memory as it comes and written out in one go at the
// first title frame, so that a step costs a clock read and a look at /proc, and no file work.
#include "platform/startup_stamp.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int step_count = int(StartupStep::game_built) + 1;

const char* stamp_path()
{
    static const char* const path = [] {
        const char* p = std::getenv("QUENVALE_STARTUP_STAMP");
        return p && *p ? p : nullptr;
    }();
    return path;
}

double steady_seconds_now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long peak_resident_kb()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kb;
}

// Written by the one thread that claims it first, read at the title frame once `done` says so.
struct Mark {
    std::atomic<bool> claimed{false};
    std::atomic<bool> done{false};
    double at = 0;
    long kb = 0;
};

Mark marks[step_count];

}  // namespace

const char* startup_step_name(StartupStep step)
{
    switch (step) {
    case StartupStep::entered: return "entered";
    case StartupStep::decode_started: return "decode-started";
    case StartupStep::decode_ended: return "decode-ended";
    case StartupStep::pictures_read: return "pictures-read";
    case StartupStep::window_made: return "window-made";
    case StartupStep::window_shown: return "window-shown";
    case StartupStep::loading_frame_shown: return "loading-frame";
    case StartupStep::game_built: return "game-built";
    }
    return "?";
}

void stamp_startup_step(StartupStep step)
{
    if (!stamp_path()) return;
    Mark& mark = marks[int(step)];
    if (mark.claimed.exchange(true)) return;
    mark.at = steady_seconds_now();
    mark.kb = peak_resident_kb();
    mark.done.store(true, std::memory_order_release);
}

void stamp_first_title_frame()
{
    static bool stamped = false;
    if (stamped) return;
    stamped = true;
    const char* path = stamp_path();
    if (!path) return;
    // Read before anything else is done, so the stamp is as close to the shown frame as can be.
    const double now = steady_seconds_now();
    const long kb = peak_resident_kb();
    const std::string partial = std::string(path) + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "w");
    if (!out) return;
    for (int i = 0; i < step_count; ++i)
        if (marks[i].done.load(std::memory_order_acquire))
            std::fprintf(out, "%s %.6f %ld\n", startup_step_name(StartupStep(i)), marks[i].at, marks[i].kb);
    std::fprintf(out, "title %.6f %ld\n", now, kb);
    if (std::fclose(out) == 0) std::rename(partial.c_str(), path);
}
