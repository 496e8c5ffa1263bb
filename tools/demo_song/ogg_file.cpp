/*
 * Normalises the mix, encodes it as Ogg Vorbis with libsndfile, then rewrites the file so it comes
 * out the same on every run. write_ogg_vorbis scales and interleaves the channels and writes them
 * in chunks. It calls fix_stream_serial only after sf_close, so the encoder's output is complete
 * on disk. fix_stream_serial stamps one fixed serial on each page and recomputes that page's
 * checksum with ogg_crc.
 */
#include "tools/demo_song/ogg_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace demo {
namespace {

// Table-driven CRC, most significant bit first, starting from zero with no final inversion, the
// form the Ogg page checksum takes; the table is filled on the first call.
std::uint32_t ogg_crc(const unsigned char* data, size_t size)
{
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            table[i] = r;
        }
        ready = true;
    }
    std::uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

// The encoder picks a random stream serial number; give every page the same fixed one (and
// its checksum again) so the file is identical from build to build.
void fix_stream_serial(const std::string& path)
{
    std::vector<unsigned char> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::uint32_t serial = 0x5175656eu;
    size_t at = 0;
    // A page is a 27-byte header, a segment table whose length is byte 26, then the segments:
    // segments of 255 and 10 bytes give 27 + 2 + 265 = 294 bytes.
    while (at + 27 <= bytes.size()) {
        if (std::equal(bytes.begin() + at, bytes.begin() + at + 4, "OggS") == false)
            throw std::runtime_error("unexpected Ogg page layout in " + path);
        const int segments = bytes[at + 26];
        size_t size = 27 + segments;
        for (int s = 0; s < segments; ++s) size += bytes[at + 27 + s];
        if (at + size > bytes.size()) throw std::runtime_error("truncated Ogg page in " + path);
        for (int k = 0; k < 4; ++k) bytes[at + 14 + k] = static_cast<unsigned char>(serial >> (8 * k));
        // The checksum covers the whole page with its own field zeroed, so it is zeroed before
        // computing and then stored little-endian.
        for (int k = 0; k < 4; ++k) bytes[at + 22 + k] = 0;
        const std::uint32_t crc = ogg_crc(&bytes[at], size);
        for (int k = 0; k < 4; ++k) bytes[at + 22 + k] = static_cast<unsigned char>(crc >> (8 * k));
        at += size;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void write_ogg_vorbis(const Mix& mix, const std::string& path)
{
    float peak = 0;
    for (size_t i = 0; i < mix.frames(); ++i) peak = std::max({peak, std::fabs(mix.left[i]), std::fabs(mix.right[i])});
    // The loudest sample lands at 0.89, so a peak of 1.78 gives a scale of 0.5; a silent mix keeps
    // scale 1 rather than dividing by zero.
    const float scale = peak > 0 ? 0.89f / peak : 1.0f;
    std::vector<float> interleaved(mix.frames() * 2);
    for (size_t i = 0; i < mix.frames(); ++i) {
        interleaved[2 * i] = mix.left[i] * scale;
        interleaved[2 * i + 1] = mix.right[i] * scale;
    }

    SF_INFO info{};
    info.samplerate = sample_rate;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    double quality = 0.6;
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    // In modest chunks: the Vorbis encoder works on the stack in proportion to each write.
    const sf_count_t frames = static_cast<sf_count_t>(mix.frames()), chunk = 4096;
    bool complete = true;
    // With 10000 frames the writes are 4096, 4096 and 1808; a short write ends the loop, and the
    // file is still closed before throwing.
    for (sf_count_t at = 0; at < frames && complete; at += chunk) {
        const sf_count_t count = std::min(chunk, frames - at);
        complete = sf_writef_float(file, interleaved.data() + 2 * at, count) == count;
    }
    const int close_error = sf_close(file);
    if (!complete || close_error != 0) throw std::runtime_error("cannot write " + path);
    fix_stream_serial(path);
}

}  // namespace demo
