// video_service.cpp — starts SDL video on a real display. Without one SDL would quietly pick its
// offscreen driver, and the game would run in a window nobody can see.
#include "platform/video_service.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform_error.h"

namespace video_service {

namespace {
std::string display_name()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return "";
}

bool invisible(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
}  // namespace

void acquire()
{
    // Ctrl+C in a terminal should stop the game as usual, not arrive as a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool asked_for_driver = chosen && *chosen;
    const char* x_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    if (!asked_for_driver && !(x_display && *x_display) && !(wayland_display && *wayland_display))
        throw PlatformError("cannot reach the display: neither DISPLAY nor WAYLAND_DISPLAY is set");

    // Only the drivers of a visible desktop: SDL would otherwise fall back to its offscreen one,
    // and probing Wayland without a compositor prints complaints of its own.
    if (!asked_for_driver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland_display && *wayland_display ? "x11,wayland" : "x11");

    // Started again after a full stop, SDL's X11 driver now and then fails to come up; a few
    // more tries get past that.
    static bool held_for_the_run = false;
    for (int attempt = 0;; ++attempt) {
        const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (started && (asked_for_driver || !invisible(SDL_GetCurrentVideoDriver()))) break;
        const std::string reason = started ? "no visible display driver" : SDL_GetError();
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (attempt == 4 || held_for_the_run)
            throw PlatformError("cannot reach the display '" + display_name() + "': " + reason);
        SDL_Delay(20);
    }
    // One hold for the rest of the process, so that the driver is never stopped and restarted.
    if (!held_for_the_run) {
        held_for_the_run = true;
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
}

void release() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace video_service
