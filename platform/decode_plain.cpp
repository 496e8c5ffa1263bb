#include "platform/decode_plain.h"

#include <sndfile.h>
#include <sys/mman.h>

#include <cstdlib>

#include "platform/platform_error.h"

namespace {
// Fresh pages from the system for every decode, as a program that decodes its one song gets them: a
// block from malloc would reuse the pages that an earlier decode in this process has written, and so
// time the read without the cost of its memory.
void* fresh_block(std::size_t bytes)
{
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void* grown_block(void* block, std::size_t bytes, std::size_t new_bytes)
{
    void* grown = ::mremap(block, bytes, new_bytes, MREMAP_MAYMOVE);
    if (grown != MAP_FAILED) return grown;
    ::munmap(block, bytes);
    return nullptr;
}
}  // namespace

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
    void* block = fresh_block(static_cast<std::size_t>(capacity) * frame_bytes);
    while (block) {
        auto* values = static_cast<std::int16_t*>(block) + got.frames * info.channels;
        const sf_count_t n = sf_readf_short(file, values, capacity - got.frames);
        if (n > 0) got.frames += n;
        if (n <= 0 || counted) break;
        if (got.frames < capacity) continue;
        block = grown_block(block, static_cast<std::size_t>(capacity) * frame_bytes,
                            static_cast<std::size_t>(capacity) * 2 * frame_bytes);
        capacity *= 2;
    }
    sf_close(file);
    if (!block) throw PlatformError("no memory to read '" + path + "'");
    ::munmap(block, static_cast<std::size_t>(capacity) * frame_bytes);
    return got;
}
