// sound_engine.h — the sound service: decode a file whole, then play it with pause, seek and speed.
// Its play position is the game clock, so it advances smoothly between audio callbacks.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

enum class StreamMode { auto_detect, no_streaming };

enum class SampleFormat : std::int32_t { u8 = 0, s16 = 1 };

struct AudioStreamFormat {
    std::int32_t channel_count = 0;
    // 64 bits: past 13.5 h at 44.1 kHz a song has more than 2^31 frames.
    std::int64_t frame_count = 0;
    std::int32_t sample_rate = 0;
    SampleFormat sample_format = SampleFormat::s16;
};

class DecodedSong;

// A file decoded whole into interleaved signed 16-bit samples at the file's own rate and channels.
// The decoded song is one read-only block shared by the analysis and the sound that plays it.
class SoundSource {
public:
    void set_forced_streaming_threshold(std::int64_t bytes);  // the song is always kept whole
    AudioStreamFormat get_audio_format() const;
    const void* get_sample_data() const;
    // The same block as a share of the decoded song: it stays alive, unchanged, while the share is held.
    std::shared_ptr<const void> get_shared_sample_data() const;
    std::int64_t get_sample_data_bytes() const;
    std::uint32_t get_play_length() const;  // milliseconds
    const std::string& path() const;

    explicit SoundSource(std::shared_ptr<const DecodedSong> song);
    std::shared_ptr<const DecodedSong> song() const { return song_; }

private:
    std::shared_ptr<const DecodedSong> song_;
};

class SoundPlayer;

// A playing song. Positions and lengths are milliseconds.
class Sound {
public:
    void set_is_paused(bool paused);
    bool get_is_paused() const;
    std::uint32_t get_play_position() const;
    bool set_play_position(std::uint32_t ms);  // past the end finishes the song
    bool set_playback_speed(float speed);      // 1 normal; pitch follows; kept above a small floor
    float get_playback_speed() const;
    bool is_finished() const;
    std::uint32_t get_play_length() const;

    explicit Sound(std::shared_ptr<SoundPlayer> player);
    SoundPlayer& player() { return *player_; }

private:
    std::shared_ptr<SoundPlayer> player_;
};

class SoundEngine {
public:
    SoundEngine();  // opens no device yet; play_2d does
    ~SoundEngine();

    // Decodes the whole file. Throws PlatformError naming the file and why it cannot be read.
    SoundSource* add_sound_source_from_file(const std::string& path, StreamMode mode, bool preload);
    void remove_sound_source(SoundSource* source);
    // Plays through the audio device; reuses the song of the source just removed for the same path.
    // Throws PlatformError when the file cannot be read or no audio output can be opened.
    Sound* play_2d(const std::string& path, bool looped, bool start_paused, bool track, StreamMode mode,
                   bool sound_effects);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The engine with automatic device choice and default options; never null.
SoundEngine* create_sound_engine();
