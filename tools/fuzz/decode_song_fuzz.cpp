// decode_song_fuzz.cpp — libFuzzer target: arbitrary bytes as a music file, decoded the way the
// sound engine does it (libsndfile first, then FFmpeg). Garbage must end in a PlatformError; a song
// that decodes must be self-consistent (it may hold no frames: the game then says it is too short).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/decode_song.h"
#include "platform/platform_error.h"

namespace {
std::string song_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char dir[] = "/tmp/quenvale-decode-fuzz-XXXXXX";
    if (!mkdtemp(dir)) std::abort();
    song_path = std::string(dir) + "/song";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(song_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        const auto song = decode_song(song_path);
        if (song->channel_count <= 0 || song->sample_rate <= 0 ||
            song->samples.size() % static_cast<std::size_t>(song->channel_count) != 0) {
            std::fprintf(stderr, "decoded an inconsistent song: %d channels, %d Hz, %zu values\n",
                         song->channel_count, song->sample_rate, song->samples.size());
            std::abort();
        }
    } catch (const PlatformError&) {
        // The expected outcome for bytes that are not a song.
    }
    return 0;
}
