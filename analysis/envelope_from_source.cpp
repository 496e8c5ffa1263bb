/*
 * Reads the source's format, byte count, shared decoded block and play length, then builds the
 * envelope from them.
 */
#include "analysis/envelope.h"

#include "platform/sound_engine.h"

void build_envelope(SoundSource& source)
{
    const AudioStreamFormat format = source.get_audio_format();
    const std::int64_t sample_bytes = source.get_sample_data_bytes();
    build_envelope_from(format, source.get_shared_sample_data(), source.get_play_length(), sample_bytes);
}
