// demo_song <out.ogg> — synthesises the game's bundled demo song as Ogg Vorbis, 44.1 kHz stereo.
#include <cstdio>
#include <exception>

#include "tools/demo_song/arrangement.h"
#include "tools/demo_song/ogg_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.ogg>\n", argv[0]);
        return 2;
    }
    try {
        demo::Mix mix(demo::song_seconds);
        demo::render_demo_song(mix);
        demo::write_ogg_vorbis(mix, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demo_song: %s\n", e.what());
        return 1;
    }
    return 0;
}
