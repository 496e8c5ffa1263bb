// audio_device.h — an SDL audio output that pulls its samples from one SoundPlayer in our own callback.
#pragma once
#include <cstdint>
#include <memory>

class SoundPlayer;

class AudioDevice {
public:
    // Opens the default output at its own preferred rate (48 kHz when it names none) with buffers
    // of about 20 ms, in the song's channel count where it can, and starts it.
    // Throws PlatformError when there is no usable audio output or the resampler cannot be set up.
    explicit AudioDevice(std::shared_ptr<SoundPlayer> player);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int rate() const { return rate_; }
    int channels() const { return channels_; }
    int buffer_frames() const { return buffer_frames_; }

private:
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::shared_ptr<SoundPlayer> player_;
    std::uint32_t device_ = 0;
    int rate_ = 0;
    int channels_ = 0;
    int buffer_frames_ = 0;
};
