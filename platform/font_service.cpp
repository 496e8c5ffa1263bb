// font_service.cpp — starts SDL_ttf once and tells fonts whether their library is still alive,
// since fonts kept in function-level statics are destroyed after the set-up has shut it down.
#include "platform/font_service.h"

#include <SDL_ttf.h>

namespace font_service {
namespace {
int current_generation = 0;

bool start_one_hold()
{
    if (TTF_WasInit() == 0) ++current_generation;
    return TTF_Init() == 0;
}
}  // namespace

bool ensure_started() { return TTF_WasInit() > 0 || start_one_hold(); }

bool acquire() { return start_one_hold(); }

void release()
{
    if (TTF_WasInit() > 0) TTF_Quit();
}

int generation() { return current_generation; }

bool running() { return TTF_WasInit() > 0; }
}  // namespace font_service
