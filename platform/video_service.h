// video_service.h — SDL's video subsystem for the run, refusing to fall back to an invisible driver
// when there is no display. Seen only inside the platform layer.
#pragma once

namespace video_service {
// Takes one hold on SDL video; throws PlatformError when no display can be reached.
void acquire();
void release();
}  // namespace video_service
