// fuzz_song_file.h — what the decoder fuzz targets share: a scratch file in a directory of their
// own that each input is written to, and the check that a decoded song holds together.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/decoded_song.h"

namespace fuzz_song_file {

// A fresh file path in a new temporary directory named after the target.
inline std::string make_scratch_path(const std::string& target)
{
    std::string dir = "/tmp/quenvale-" + target + "-fuzz-XXXXXX";
    if (!mkdtemp(dir.data())) std::abort();
    return dir + "/song";
}

inline void write_input(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A decoded song must have channels, a rate and whole frames; anything else is a decoder fault.
inline void check_consistent(const DecodedSong& song)
{
    if (song.channel_count <= 0 || song.sample_rate <= 0 ||
        song.samples.size() % static_cast<std::size_t>(song.channel_count) != 0) {
        std::fprintf(stderr, "decoded an inconsistent song: %d channels, %d Hz, %zu values\n", song.channel_count,
                     song.sample_rate, song.samples.size());
        std::abort();
    }
}

}  // namespace fuzz_song_file
