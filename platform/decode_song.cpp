// decode_song.cpp — checks the file itself, then tries libsndfile and FFmpeg in turn.
#include "platform/decode_song.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/decode_ffmpeg.h"
#include "platform/decode_sndfile.h"
#include "platform/platform_error.h"

namespace {

std::string song_error(const std::string& path, const std::string& why)
{
    return "cannot read song '" + path + "': " + why;
}

// The reasons a file cannot be a song before any decoder looks at it.
void check_file(const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty()) throw PlatformError(song_error(path, "no file was named"));
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) throw PlatformError(song_error(path, "no such file"));
    if (fs::is_directory(status)) throw PlatformError(song_error(path, "it is a directory"));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw PlatformError(song_error(path, std::string("cannot open it (") + std::strerror(errno) + ")"));
    const int first = std::fgetc(f);
    std::fclose(f);
    if (first == EOF && fs::is_regular_file(status)) throw PlatformError(song_error(path, "the file is empty"));
}

// A decoder's reason for refusing a file that check_file found there and readable, in words that
// fit it. Handed a short file named .mp3, libsndfile tries it as MPEG and then says the file does
// not exist; FFmpeg's MPEG reader, picked by the name as well, says "Invalid argument".
std::string plain_reason(std::string reason)
{
    if (reason == "File does not exist or is not a regular file (possibly a pipe?)." || reason == "Invalid argument")
        return "Format not recognised";
    if (!reason.empty() && reason.back() == '.') reason.pop_back();
    return reason;
}

}  // namespace

std::shared_ptr<const DecodedSong> decode_song(const std::string& path)
{
    check_file(path);
    auto song = std::make_shared<DecodedSong>();
    song->path = path;
    std::string sndfile_reason, ffmpeg_reason;
    if (decode_detail::decode_with_sndfile(path, *song, sndfile_reason)) return song;
    *song = DecodedSong{};
    song->path = path;
    if (decode_detail::decode_with_ffmpeg(path, *song, ffmpeg_reason)) return song;
    throw PlatformError(song_error(path, "not a sound file (libsndfile: " + plain_reason(sndfile_reason) +
                                             "; FFmpeg: " + plain_reason(ffmpeg_reason) + ")"));
}

std::int64_t probe_song_length_ms(const std::string& path)
{
    std::int64_t frames = 0;
    int rate = 0;
    if (decode_detail::probe_with_sndfile(path, frames, rate) || decode_detail::probe_with_ffmpeg(path, frames, rate))
        return DecodedSong::length_ms_of(frames, rate);
    return -1;
}
