// ogg_file.h — writes the rendered song as Ogg Vorbis, byte for byte the same on every run.
#pragma once
#include <string>
#include "tools/demo_song/instruments.h"

namespace demo {

// Normalises the mix to a safe peak and encodes it; throws std::runtime_error on failure.
void write_ogg_vorbis(const Mix& mix, const std::string& path);

}  // namespace demo
