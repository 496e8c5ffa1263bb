// decode_plain.h — the least any player of a decoded song must do: one libsndfile read of the whole
// file into memory as 16-bit values. The start-up benchmark measures the game's start against it.
#pragma once
#include <cstdint>
#include <string>

struct PlainDecode {
    std::int64_t frames = 0;
    int channels = 0;
    int sample_rate = 0;
};

// Reads every frame with sf_readf_short into one block and frees it again.
// Throws PlatformError naming the file when libsndfile cannot read it.
PlainDecode plain_sndfile_decode(const std::string& path);
