// font_service.h — the font library's lifetime, shared by the platform set-up and the fonts.
// Seen only inside the platform layer.
#pragma once

namespace font_service {
// Starts the font library when it is not running; returns false (with SDL's error set) on failure.
bool ensure_started();
// The set-up's own hold on the library, taken and given back around the run.
bool acquire();
void release();
// Which start of the library is current; a font closes its face only in the start it was opened in.
int generation();
bool running();
}  // namespace font_service
