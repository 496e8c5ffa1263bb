// decode_song.h — reads a whole music file into a DecodedSong: libsndfile first, FFmpeg for
// anything libsndfile cannot open.
#pragma once
#include <memory>
#include <string>

#include "platform/decoded_song.h"

// Throws PlatformError "cannot read song '<path>': <why>" when neither decoder can read it.
std::shared_ptr<const DecodedSong> decode_song(const std::string& path);

namespace decode_detail {
// Each decoder fills the song and returns true, or returns false and says why in reason.
// A failure after decoding has begun (a damaged file) throws PlatformError instead.
bool decode_with_sndfile(const std::string& path, DecodedSong& song, std::string& reason);
bool decode_with_ffmpeg(const std::string& path, DecodedSong& song, std::string& reason);
}  // namespace decode_detail
