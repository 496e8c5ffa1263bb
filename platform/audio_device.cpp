// audio_device.cpp — SDL2 audio with a callback that hands the buffer to the player's mixing step.
#include "platform/audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/platform_error.h"
#include "platform/sound_player.h"

namespace {

constexpr int standard_rate = 48000;
constexpr double buffer_target_s = 0.020;

// The output's own rate when it names one, else the common 48 kHz. Never the song's: a slow song
// would get long buffers, and every seek and resume would wait for them.
int output_rate()
{
    SDL_AudioSpec preferred{};
    if (SDL_GetDefaultAudioInfo(nullptr, &preferred, 0) == 0 && preferred.freq >= 22050 && preferred.freq <= 384000)
        return preferred.freq;
    return standard_rate;
}

// The target buffer time in whole frames (960 at 48 kHz). Not rounded to a power of two: a
// 1024-frame buffer at 48 kHz is 21.3 ms, which an output that sleeps whole milliseconds per
// buffer (SDL's dummy driver) plays 1.6 % fast, and every resume then waits a buffer longer.
Uint16 buffer_frames_at(int rate)
{
    return static_cast<Uint16>(std::clamp<long>(std::lround(rate * buffer_target_s), 64, 8192));
}

}  // namespace

void AudioDevice::fill(void* self, std::uint8_t* stream, int bytes)
{
    auto* device = static_cast<AudioDevice*>(self);
    const int frames = bytes / (2 * device->channels_);
    device->player_->mix(reinterpret_cast<std::int16_t*>(stream), frames);
    const int used = frames * 2 * device->channels_;
    if (used < bytes) std::fill(stream + used, stream + bytes, std::uint8_t{0});
}

AudioDevice::AudioDevice(std::shared_ptr<SoundPlayer> player) : player_(std::move(player))
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw PlatformError(std::string("cannot open audio output: ") + SDL_GetError());
    const DecodedSong& song = player_->song();
    SDL_AudioSpec want{};
    want.freq = output_rate();
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(std::clamp(song.channel_count, 1, 8));
    // About 20 ms a buffer: short enough for a fine clock and a quick resume, long enough not to
    // starve. The mixer resamples the song to the output's rate.
    want.samples = buffer_frames_at(want.freq);
    want.callback = &AudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The buffer size is not left to the output: SDL 2.26 then rounds 960 up to 1024 frames and
    // hands its callback 1024 frames in a buffer made for 960.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw PlatformError("cannot open audio output: " + why);
    }
    rate_ = got.freq;
    channels_ = std::max<int>(1, got.channels);
    buffer_frames_ = got.samples;
    // A buffer handed over now starts sounding when the one before it has played.
    try {
        player_->set_output(rate_, channels_, static_cast<double>(got.samples) / got.freq);
    } catch (...) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw;
    }
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice()
{
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
