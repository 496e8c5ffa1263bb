// decode_song.cpp — checks the file itself, then tries libsndfile and FFmpeg in turn.
#include "platform/decode_song.h"

#include "platform/decode_ffmpeg.h"
#include "platform/decode_sndfile.h"
#include "platform/platform_error.h"
#include "platform/song_file_check.h"

namespace {

// A decoder's reason for refusing a file that check_song_file found there and readable, in words that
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
    check_song_file(path);
    auto song = std::make_shared<DecodedSong>();
    song->path = path;
    std::string sndfile_reason, ffmpeg_reason;
    if (decode_detail::decode_with_sndfile(path, *song, sndfile_reason)) return song;
    // Without FFmpeg the formats only it reads cannot be told from files that are no sound at all,
    // so the player learns what is missing rather than that the file is not a song.
    if (!decode_detail::ffmpeg_can_load(ffmpeg_reason))
        throw PlatformError(song_error(path, "libsndfile cannot read it (" + plain_reason(sndfile_reason) +
                                                 ") and FFmpeg, the decoder for AAC/M4A, ALAC, WMA and the other "
                                                 "formats, " +
                                                 ffmpeg_reason));
    *song = DecodedSong{};
    song->path = path;
    if (decode_detail::decode_with_ffmpeg(path, *song, ffmpeg_reason)) return song;
    throw PlatformError(song_error(path, "not a sound file (libsndfile: " + plain_reason(sndfile_reason) +
                                             "; FFmpeg: " + plain_reason(ffmpeg_reason) + ")"));
}

std::int64_t probe_song_length_ms(const std::string& path)
{
    if (!song_file_problem(path).empty()) return -1;
    std::int64_t frames = 0;
    int rate = 0;
    if (decode_detail::probe_with_sndfile(path, frames, rate) || decode_detail::probe_with_ffmpeg(path, frames, rate))
        return DecodedSong::length_ms_of(frames, rate);
    return -1;
}
