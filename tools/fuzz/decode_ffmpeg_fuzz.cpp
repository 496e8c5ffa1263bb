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

#include "platform/decode_ffmpeg.h"
#include "platform/platform_error.h"
#include "tools/fuzz/fuzz_song_file.h"

namespace {
std::string song_path;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    song_path = fuzz_song_file::make_scratch_path("ffmpeg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_song_file::write_input(song_path, data, size);
    DecodedSong song;
    std::string reason;
    try {
        if (decode_detail::decode_with_ffmpeg(song_path, song, reason)) {
            fuzz_song_file::check_consistent(song);
        } else if (reason.empty()) {
            std::fprintf(stderr, "turned the file down without saying why\n");
            std::abort();
        }
    } catch (const PlatformError&) {
        // A file that breaks down part-way through.
    }
    return 0;
}
