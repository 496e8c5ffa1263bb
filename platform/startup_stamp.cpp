#include "platform/startup_stamp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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

}  // namespace

void stamp_first_title_frame()
{
    static bool stamped = false;
    if (stamped) return;
    stamped = true;
    const char* path = std::getenv("QUENVALE_STARTUP_STAMP");
    if (!path || !*path) return;
    // Read before anything else is done, so the stamp is as close to the shown frame as can be.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const long kb = peak_resident_kb();
    if (std::FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "title %.6f %ld\n", now, kb);
        std::fclose(out);
    }
}
