// The engine as the game uses it: a source decoded once, read by the envelope, removed, then played
// through the (dummy) audio device from the same decoded song.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "analysis/envelope.h"
#include "platform/platform_error.h"
#include "platform/sound_engine.h"
#include "platform/sound_player.h"
#include "support/sound_fixtures.h"
#include "tools/song_synth/song_synth.h"

using namespace song_synth;

TEST(SoundEngine, SourceReportsFormatSamplesAndLength)
{
    SoundTempDir dir;
    const std::string path = dir.file("song.wav");
    const std::vector<std::int16_t> values = to_s16(render(tone_song(1.5, 300, 0.5, 22050, 2)));
    write_song_s16(path, values, 22050, 2);
    SoundEngine engine;
    SoundSource* source = engine.add_sound_source_from_file(path, StreamMode::no_streaming, false);
    ASSERT_NE(source, nullptr);
    source->set_forced_streaming_threshold(104857600);
    const AudioStreamFormat format = source->get_audio_format();
    EXPECT_EQ(format.channel_count, 2);
    EXPECT_EQ(format.frame_count, 33075);
    // A song longer than 13.5 h at 44.1 kHz has more frames than 32 bits hold; none may be cut off.
    static_assert(sizeof(format.frame_count) == 8);
    EXPECT_EQ(format.sample_rate, 22050);
    EXPECT_EQ(format.sample_format, SampleFormat::s16);
    EXPECT_EQ(source->get_sample_data_bytes(), 33075 * 4);
    EXPECT_EQ(source->get_play_length(), 1500u);
    const auto* data = static_cast<const std::int16_t*>(source->get_sample_data());
    EXPECT_TRUE(std::equal(values.begin(), values.end(), data));
    // Adding the same file again gives the same source, not a second decode.
    EXPECT_EQ(engine.add_sound_source_from_file(path, StreamMode::no_streaming, false), source);
}

TEST(SoundEngine, UnreadableFilesThrowNamingTheFile)
{
    SoundEngine engine;
    try {
        engine.add_sound_source_from_file("/nonexistent/song.mp3", StreamMode::no_streaming, false);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("'/nonexistent/song.mp3'"), std::string::npos) << e.what();
    }
    EXPECT_THROW(engine.play_2d("/nonexistent/song.mp3", false, true, true, StreamMode::auto_detect, false),
                 PlatformError);
}

TEST(SoundEngine, PlayAfterRemovingTheSourceReusesItsDecodedSongAndPlays)
{
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundTempDir dir;
    const std::string path = dir.file("song.wav");
    write_song(path, tone_song(3.0, 440, 0.3, 44100, 2), SampleDepth::s16);
    SoundEngine engine;
    SoundSource* source = engine.add_sound_source_from_file(path, StreamMode::no_streaming, false);
    const void* decoded = source->get_sample_data();
    // The envelope reads the decoded block in place, and so does the sound that plays it.
    build_envelope(*source);
    EXPECT_EQ(static_cast<const void*>(pcm_values), decoded);
    engine.remove_sound_source(source);
    // The file goes away: a second decode would fail, reuse does not.
    std::filesystem::remove(path);
    Sound* sound = engine.play_2d(path, false, true, true, StreamMode::auto_detect, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->player().song().samples.data(), decoded);
    EXPECT_EQ(sound->get_play_length(), 3000u);
    EXPECT_TRUE(sound->get_is_paused());
    EXPECT_EQ(sound->get_play_position(), 0u);

    // Through the real device the clock moves once resumed; wait without timing anything.
    sound->set_is_paused(false);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sound->get_play_position() < 100 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(sound->get_play_position(), 100u);
    sound->set_is_paused(true);
    const std::uint32_t held = sound->get_play_position();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(sound->get_play_position(), held);
    EXPECT_FALSE(sound->set_play_position(10000));
    EXPECT_TRUE(sound->is_finished());
}
