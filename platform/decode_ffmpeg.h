// decode_ffmpeg.h — FFmpeg's half of the decoder (whatever libsndfile refuses), behind decode_song.
#pragma once
#include <cstdint>
#include <string>

#include "platform/decoded_song.h"

namespace decode_detail {
// Whether FFmpeg's libraries load on this machine; when not, reason says what keeps them, worded
// to follow the name FFmpeg ("is not installed (…)").
bool ffmpeg_can_load(std::string& reason);
// Fills the song and returns true, or returns false and says why in reason. A failure after
// decoding has begun (a damaged file) throws PlatformError instead.
bool decode_with_ffmpeg(const std::string& path, DecodedSong& song, std::string& reason);
// The header's frame count and rate, or false when the decoder cannot open the file or it does not say.
bool probe_with_ffmpeg(const std::string& path, std::int64_t& frames, int& rate);
}  // namespace decode_detail
