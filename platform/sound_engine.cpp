// sound_engine.cpp — the sound service: sources hold decoded songs, sounds play them through SDL.
#include "platform/sound_engine.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/audio_device.h"
#include "platform/decode_song.h"
#include "platform/sound_player.h"

namespace {

// Seconds since the first call, on the monotonic steady clock, so a change to the wall clock never
// makes a player's time jump. The start is fixed on that first call, and every player shares it.
double steady_seconds()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// ---- SoundSource

SoundSource::SoundSource(std::shared_ptr<const DecodedSong> song) : song_(std::move(song)) {}

// The threshold is taken and dropped.
void SoundSource::set_forced_streaming_threshold(std::int64_t)
{
    // Songs are always decoded and kept whole; the analysis needs every sample.
}

// The sample format is always s16, because the decoded song holds signed 16-bit values. The frame
// count stays 64-bit through to the caller.
AudioStreamFormat SoundSource::get_audio_format() const
{
    AudioStreamFormat format;
    format.channel_count = song_->channel_count;
    format.frame_count = song_->frame_count();
    format.sample_rate = song_->sample_rate;
    format.sample_format = SampleFormat::s16;
    return format;
}

const void* SoundSource::get_sample_data() const { return song_->samples.data(); }

std::shared_ptr<const void> SoundSource::get_shared_sample_data() const
{
    // This uses the aliasing constructor. The pointer names the samples, but the share owns the
    // whole decoded song, so the block outlives this source for as long as the share is held.
    return std::shared_ptr<const void>(song_, song_->samples.data());
}

std::int64_t SoundSource::get_sample_data_bytes() const { return song_->byte_count(); }

std::uint32_t SoundSource::get_play_length() const { return song_->play_length_ms(); }

const std::string& SoundSource::path() const { return song_->path; }

// ---- Sound

Sound::Sound(std::shared_ptr<SoundPlayer> player) : player_(std::move(player)) {}

void Sound::set_is_paused(bool paused) { player_->set_paused(paused); }
bool Sound::get_is_paused() const { return player_->is_paused(); }
std::uint32_t Sound::get_play_position() const { return player_->position_ms(); }
bool Sound::set_play_position(std::uint32_t ms) { return player_->seek_ms(ms); }
bool Sound::set_playback_speed(float speed) { return player_->set_speed(speed); }
float Sound::get_playback_speed() const { return player_->speed(); }
bool Sound::is_finished() const { return player_->is_finished(); }
std::uint32_t Sound::get_play_length() const { return player_->length_ms(); }

// ---- SoundEngine

struct SoundEngine::Impl {
    std::vector<std::unique_ptr<SoundSource>> sources;
    std::shared_ptr<const DecodedSong> last_removed;  // kept for the play_2d that follows
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<std::unique_ptr<AudioDevice>> devices;  // declared last: stopped first
};

SoundEngine::SoundEngine() : impl_(std::make_unique<Impl>()) {}

// The devices are stopped here, before the sounds and sources go, while the players they feed are
// still whole.
SoundEngine::~SoundEngine() { impl_->devices.clear(); }

// A path already added returns its source without decoding again. The stream mode and preload flag
// are ignored. A decode failure throws, and nothing is added.
SoundSource* SoundEngine::add_sound_source_from_file(const std::string& path, StreamMode, bool)
{
    for (const auto& source : impl_->sources)
        if (source->path() == path) return source.get();
    impl_->sources.push_back(std::make_unique<SoundSource>(decode_song(path)));
    return impl_->sources.back().get();
}

// A pointer not held here is ignored. Only the last removed song is kept, and a later removal
// replaces it.
void SoundEngine::remove_sound_source(SoundSource* source)
{
    auto& sources = impl_->sources;
    const auto it = std::find_if(sources.begin(), sources.end(), [source](const auto& s) { return s.get() == source; });
    if (it == sources.end()) return;
    impl_->last_removed = (*it)->song();
    sources.erase(it);
}

// The looped, track, stream-mode and effects flags are ignored. The song comes from the
// just-removed source, then any live source, then a fresh decode. One player is shared by the new
// Sound and its device, and both live until the engine is destroyed.
Sound* SoundEngine::play_2d(const std::string& path, bool, bool start_paused, bool, StreamMode, bool)
{
    std::shared_ptr<const DecodedSong> song;
    // The kept song is handed over only once. A second play of the same path looks to the sources
    // or decodes again.
    if (impl_->last_removed && impl_->last_removed->path == path) {
        song = std::move(impl_->last_removed);
        impl_->last_removed.reset();
    }
    for (const auto& source : impl_->sources)
        if (!song && source->path() == path) song = source->song();
    if (!song) song = decode_song(path);
    auto player = std::make_shared<SoundPlayer>(song, &steady_seconds, start_paused);
    auto device = std::make_unique<AudioDevice>(player);
    impl_->sounds.push_back(std::make_unique<Sound>(player));
    impl_->devices.push_back(std::move(device));
    return impl_->sounds.back().get();
}

SoundEngine* create_sound_engine()
{
    // One engine for the process: it, and the songs it plays, live until the process ends.
    static SoundEngine* const engine = new SoundEngine();
    return engine;
}
