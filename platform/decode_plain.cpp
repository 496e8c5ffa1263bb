#include "platform/decode_plain.h"

#include <sndfile.h>

#include <cstdlib>

#include "platform/platform_error.h"

PlainDecode plain_sndfile_decode(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw PlatformError("libsndfile cannot read '" + path + "': " + sf_strerror(nullptr));
    PlainDecode got;
    got.channels = info.channels;
    got.sample_rate = info.samplerate;
    const std::size_t frame_bytes = static_cast<std::size_t>(info.channels) * 2;
    // One block of the size the header gives, read in one call; a stream without a frame count is
    // read in steps into a block that doubles.
    const bool counted = info.frames > 0 && info.frames < SF_COUNT_MAX;
    sf_count_t capacity = counted ? info.frames : sf_count_t{1} << 20;
    void* block = std::malloc(static_cast<std::size_t>(capacity) * frame_bytes);
    while (block) {
        auto* values = static_cast<std::int16_t*>(block) + got.frames * info.channels;
        const sf_count_t n = sf_readf_short(file, values, capacity - got.frames);
        if (n > 0) got.frames += n;
        if (n <= 0 || counted) break;
        if (got.frames < capacity) continue;
        capacity *= 2;
        void* grown = std::realloc(block, static_cast<std::size_t>(capacity) * frame_bytes);
        if (!grown) std::free(block);
        block = grown;
    }
    sf_close(file);
    if (!block) throw PlatformError("no memory to read '" + path + "'");
    std::free(block);
    return got;
}
