// decode_ffmpeg_fuzz.cpp — libFuzzer target: arbitrary bytes straight to the FFmpeg half of the
// decoder. In the game FFmpeg only sees what libsndfile turned down, so WAV, FLAC and Ogg variants
// that libsndfile reads never reach its converter code; here every input does.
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
    char dir[] = "/tmp/quenvale-ffmpeg-fuzz-XXXXXX";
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
    DecodedSong song;
    std::string reason;
    try {
        if (decode_detail::decode_with_ffmpeg(song_path, song, reason)) {
            if (song.channel_count <= 0 || song.sample_rate <= 0 ||
                song.samples.size() % static_cast<std::size_t>(song.channel_count) != 0) {
                std::fprintf(stderr, "decoded an inconsistent song: %d channels, %d Hz, %zu values\n",
                             song.channel_count, song.sample_rate, song.samples.size());
                std::abort();
            }
        } else if (reason.empty()) {
            std::fprintf(stderr, "turned the file down without saying why\n");
            std::abort();
        }
    } catch (const PlatformError&) {
        // A file that breaks down part-way through.
    }
    return 0;
}
