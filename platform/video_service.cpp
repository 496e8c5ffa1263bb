// video_service.cpp — starts SDL video on a real display. Without one SDL would quietly pick its
// offscreen driver, and the game would run in a window nobody can see.
#include "platform/video_service.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform_error.h"

namespace video_service {

void acquire() {
    // Ctrl+C in a terminal should stop the game as usual, not arrive as a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool asked_for_driver = chosen && *chosen;
    const char* x_display = std::getenv("DISPLAY");
    const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
    if (!asked_for_driver && !(x_display && *x_display) && !(wayland_display && *wayland_display))
        throw PlatformError("cannot reach the display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw PlatformError(std::string("cannot reach the display: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!asked_for_driver && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw PlatformError(std::string("cannot reach the display '") + (x_display ? x_display : "") + "'");
    }
}

void release() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace video_service
