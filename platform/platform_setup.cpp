// platform_setup.cpp — the display, image and font services, up for the length of the run.
#include "platform/platform_setup.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/font_service.h"
#include "platform/platform_error.h"
#include "platform/video_service.h"

PlatformSetup::PlatformSetup()
{
    video_service::acquire();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (!font_service::acquire()) {
        const std::string reason = SDL_GetError();
        IMG_Quit();
        video_service::release();
        throw PlatformError("cannot start the font library: " + reason);
    }
}

PlatformSetup::~PlatformSetup()
{
    font_service::release();
    IMG_Quit();
    video_service::release();
}
