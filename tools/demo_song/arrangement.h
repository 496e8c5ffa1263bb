// arrangement.h — the demo song's score: about two minutes at 120 beats a minute, a quiet
// intro, two verses and two louder choruses, a calm stretch of steady plucks (flat ground to
// fly over) between them, and an outro that fades away.
#pragma once
#include "tools/demo_song/instruments.h"

namespace demo {

constexpr double song_seconds = 121;
// The calm stretch: one soft note repeated at one loudness, no drums.
constexpr double calm_start_s = 50, calm_end_s = 66;

void render_demo_song(Mix& mix);

}  // namespace demo
