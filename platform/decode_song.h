// decode_song.h — reads a whole music file into a DecodedSong: libsndfile first, FFmpeg for
// anything libsndfile cannot open.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/decoded_song.h"

// Throws PlatformError "cannot read song '<path>': <why>" when neither decoder can read it.
std::shared_ptr<const DecodedSong> decode_song(const std::string& path);

// The song's play length in milliseconds as its header gives it (frames and rate, truncated as the
// decoded song's is), without decoding anything; -1 when no decoder can tell. Never throws.
std::int64_t probe_song_length_ms(const std::string& path);

namespace decode_detail {
// Each decoder fills the song and returns true, or returns false and says why in reason.
// A failure after decoding has begun (a damaged file) throws PlatformError instead.
bool decode_with_sndfile(const std::string& path, DecodedSong& song, std::string& reason);
bool decode_with_ffmpeg(const std::string& path, DecodedSong& song, std::string& reason);
// The header's frame count and rate, or false when the decoder cannot open the file or it does not say.
bool probe_with_sndfile(const std::string& path, std::int64_t& frames, int& rate);
bool probe_with_ffmpeg(const std::string& path, std::int64_t& frames, int& rate);
}  // namespace decode_detail
