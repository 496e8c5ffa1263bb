// decode_song.h — reads a whole music file into a DecodedSong: libsndfile first, FFmpeg for
// anything libsndfile cannot open.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/decoded_song.h"

// Throws PlatformError "cannot read song '<path>': <why>" when the path names no readable regular
// file (song_file_check.h), or neither decoder can read it.
std::shared_ptr<const DecodedSong> decode_song(const std::string& path);

// The song's play length in milliseconds as its header gives it (frames and rate, truncated as the
// decoded song's is), without decoding anything; -1 when no decoder can tell, or the path names no
// readable regular file (which it then does not open). Never throws.
std::int64_t probe_song_length_ms(const std::string& path);
