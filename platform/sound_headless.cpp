// sound_headless.cpp — headless sounds: a SoundPlayer on its own clock, no device.
#include "platform/sound_headless.h"

#include "platform/decode_song.h"
#include "platform/platform_error.h"
#include "platform/sound_player.h"

// Any failure in decode_song reaches the caller as it is.
std::unique_ptr<Sound> make_headless_sound(const std::string& path, bool start_paused)
{
    return make_headless_sound(decode_song(path), start_paused);
}

std::unique_ptr<Sound> make_headless_sound(std::shared_ptr<const DecodedSong> song, bool start_paused)
{
    // Null songs and songs whose rate or channel count is zero or negative are refused here,
    // before a player is made.
    if (!song || song->sample_rate <= 0 || song->channel_count <= 0)
        throw PlatformError("cannot make a headless sound: the song has no rate or channels");
    return std::make_unique<Sound>(SoundPlayer::make_headless(std::move(song), start_paused));
}

std::unique_ptr<Sound> make_headless_sound(std::vector<std::int16_t> samples, int channels, int sample_rate,
                                           bool start_paused)
{
    auto song = std::make_shared<DecodedSong>();
    song->path = "(in memory)";
    song->channel_count = channels;
    song->sample_rate = sample_rate;
    song->samples = SampleBuffer(samples);
    // Any trailing partial frame is dropped. For example, 7 values at 2 channels keep 6 values,
    // which make 3 frames.
    if (channels > 0) song->samples.resize(song->samples.size() / channels * channels);
    return make_headless_sound(std::shared_ptr<const DecodedSong>(std::move(song)), start_paused);
}

std::unique_ptr<Sound> make_headless_sound_of_length(std::uint32_t length_ms, int sample_rate, bool start_paused)
{
    // The frame count is rounded up, so the song lasts at least length_ms. For example, 1 ms at
    // 44100 Hz is 44.1 frames and gives 45.
    const std::int64_t frames = static_cast<std::int64_t>(length_ms) * sample_rate / 1000 +
                                (static_cast<std::int64_t>(length_ms) * sample_rate % 1000 ? 1 : 0);
    return make_headless_sound(std::vector<std::int16_t>(static_cast<std::size_t>(frames), 0), 1, sample_rate,
                               start_paused);
}

// The player ignores a sound that has no headless clock, and it ignores any ms that is not
// positive.
void advance_headless_sound(Sound& sound, double ms) { sound.player().advance_headless(ms); }
