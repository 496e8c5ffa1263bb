// platform_setup.cpp — the display, image and font services, up for the length of the run.
#include "platform/platform_setup.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/font_service.h"
#include "platform/platform_error.h"

PlatformSetup::PlatformSetup() {
    // Ctrl+C in a terminal should stop the game as usual, not arrive as a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw PlatformError(std::string("cannot reach the display: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!font_service::acquire()) {
        const std::string reason = SDL_GetError();
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw PlatformError("cannot start the font library: " + reason);
    }
}

PlatformSetup::~PlatformSetup() {
    font_service::release();
    IMG_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
