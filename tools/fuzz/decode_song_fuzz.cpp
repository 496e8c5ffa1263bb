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
#include "tools/fuzz/fuzz_song_file.h"

namespace {
std::string song_path;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    song_path = fuzz_song_file::make_scratch_path("decode");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_song_file::write_input(song_path, data, size);
    try {
        const auto song = decode_song(song_path);
        fuzz_song_file::check_consistent(*song);
    } catch (const PlatformError&) {
        // The expected outcome for bytes that are not a song.
    }
    return 0;
}
