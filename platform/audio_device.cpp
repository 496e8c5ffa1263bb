// audio_device.cpp — SDL2 audio with a callback that hands the buffer to the player's mixing step.
#include "platform/audio_device.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "platform/platform_error.h"
#include "platform/sound_player.h"

void AudioDevice::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    const int frames = bytes / (2 * device->channels_);
    device->player_->mix(reinterpret_cast<std::int16_t*>(stream), frames);
    const int used = frames * 2 * device->channels_;
    if (used < bytes) std::fill(stream + used, stream + bytes, std::uint8_t{0});
}

AudioDevice::AudioDevice(std::shared_ptr<SoundPlayer> player) : player_(std::move(player)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw PlatformError(std::string("cannot open audio output: ") + SDL_GetError());
    const DecodedSong& song = player_->song();
    SDL_AudioSpec want{};
    want.freq = song.sample_rate > 0 ? song.sample_rate : 44100;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(std::clamp(song.channel_count, 1, 8));
    // About 23 ms a buffer: short enough for a fine clock, long enough not to starve.
    want.samples = want.freq <= 48000 ? 1024 : want.freq <= 96000 ? 2048 : 4096;
    want.callback = &AudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec got{};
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
    player_->set_output(rate_, channels_, static_cast<double>(got.samples) / got.freq);
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
