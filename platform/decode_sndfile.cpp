// decode_sndfile.cpp — libsndfile's half of the decoder: WAV, AIFF, FLAC, Ogg and the rest it knows.
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/decode_sndfile.h"
#include "platform/platform_error.h"

namespace {

// Formats whose samples are not integers: read as floats and rounded ourselves, with clipping,
// since libsndfile's own float-to-short step may wrap on overs.
bool decodes_to_float(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III: return true;
    default: return false;
    }
}

// libsndfile's MP3 reader (mpg123) writes its warnings about damaged or oddly tagged files straight
// to stderr; the player should see only the game's own one-line message, so they go to /dev/null
// while libsndfile reads.
class QuietStderr {
public:
    QuietStderr()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
        if (null_fd >= 0) ::close(null_fd);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

namespace decode_detail {

bool decode_with_sndfile(const std::string& path, DecodedSong& song, std::string& reason)
{
    const QuietStderr quiet;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        reason = sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        reason = "no channels or no sample rate";
        return false;
    }
    const int channels = info.channels;
    const sf_count_t block_frames = 4096;
    const std::size_t block_values = static_cast<std::size_t>(block_frames) * channels;
    SampleBuffer& out = song.samples;
    try {
        // The header's frame count and one block more, so the read that meets the end needs no
        // growth; values go straight into the song's block, each written once.
        if (info.frames > 0 && info.frames < SF_COUNT_MAX) {
            const std::uint64_t frames = static_cast<std::uint64_t>(info.frames) + block_frames;
            const std::uint64_t most = SIZE_MAX / static_cast<std::uint64_t>(channels);
            out.reserve(static_cast<std::size_t>(std::min(frames, most) * static_cast<std::uint64_t>(channels)));
        }
        if (decodes_to_float(info.format)) {
            sf_command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
            std::vector<float> floats(block_values);
            for (;;) {
                const sf_count_t frames = sf_readf_float(file, floats.data(), block_frames);
                if (frames <= 0) break;
                const std::size_t n = static_cast<std::size_t>(frames) * channels;
                std::int16_t* shorts = out.room_for(n);
                for (std::size_t i = 0; i < n; ++i) {
                    const double v = std::clamp(static_cast<double>(floats[i]), -1.0, 1.0) * 32767.0;
                    shorts[i] = static_cast<std::int16_t>(std::lrint(v));
                }
                out.commit(n);
            }
        } else {
            for (;;) {
                const sf_count_t frames = sf_readf_short(file, out.room_for(block_values), block_frames);
                if (frames <= 0) break;
                out.commit(static_cast<std::size_t>(frames) * channels);
            }
        }
    } catch (const PlatformError& e) {
        sf_close(file);
        throw PlatformError("cannot read song '" + path + "': " + e.what());
    }
    const int error = sf_error(file);
    std::string error_text = error ? sf_strerror(file) : "";
    sf_close(file);
    if (out.empty()) {
        // Let FFmpeg try a file that libsndfile opens but gets nothing out of.
        reason = error ? error_text : "it holds no samples";
        return false;
    }
    out.shrink_to_fit();
    song.channel_count = channels;
    song.sample_rate = info.samplerate;
    return true;
}

bool probe_with_sndfile(const std::string& path, std::int64_t& frames, int& rate)
{
    const QuietStderr quiet;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return false;
    sf_close(file);
    if (info.frames <= 0 || info.frames >= SF_COUNT_MAX || info.samplerate <= 0) return false;
    frames = info.frames;
    rate = info.samplerate;
    return true;
}

}  // namespace decode_detail
