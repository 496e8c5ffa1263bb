// envelope.h — the whole song's loudness envelope with its peaks, and the decoded samples that the
// per-frame spectrum reads for the rest of the run: the decoder's own block, shared and read in place.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class SoundSource;
struct AudioStreamFormat;

// One block of one eightieth of a second's values.
struct EnvelopeEntry {
    float time = 0;          // seconds from the song's start to the value that closed the block
    float level = 0;         // the block's loudest sample, signed, normalised to -1…1
    float peak_average = 0;  // on peaks: mean absolute level of the last five peaks, this one included
    bool is_peak = false;    // a local peak of the absolute level
};

// The decoded song as signed 16-bit values, channels interleaved: the first value of the block the
// envelope was built from, which it keeps a share of. Null until the envelope is built.
extern const std::int16_t* pcm_values;
// Size of the block in bytes. 64 bits: a 32-bit count wraps after about 3 h 22 min of 44.1 kHz stereo.
extern std::int64_t pcm_byte_count;
// 16-bit values per second of song (88 200 for 44.1 kHz stereo).
extern std::int32_t pcm_values_per_second;
// One entry per block, in increasing time; built once at start-up.
extern std::vector<EnvelopeEntry> envelope;

// Builds the envelope from the source's decoded song and keeps a share of that song, not a copy, so
// the source may be removed at once; the player reads the same block.
void build_envelope(SoundSource& source);

// The same from a format, the decoded block (shared: pcm_values points into it until the envelope is
// built again) and the play length. sample_bytes, when not negative, is how many bytes the block
// really holds: nothing reads past it, whatever the format claims.
void build_envelope_from(const AudioStreamFormat& format, std::shared_ptr<const void> samples,
                         std::uint32_t play_length_ms, std::int64_t sample_bytes = -1);

// Marks the local peaks of |level| and stores the running average of the last five on each.
void mark_peaks(std::vector<EnvelopeEntry>& entries);
