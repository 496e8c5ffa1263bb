// A real song past 2^31 bytes of 16-bit PCM, end to end as the game starts it: decoded from a FLAC
// file into one 2.17 GB block, its envelope, terrain curve and terrain laid out, and played through
// the audio device and by hand past the 2^31-byte mark. Slow (about a minute) and large (it holds
// the song), so it runs once per CI pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "level/world.h"
#include "platform/graphic_context.h"
#include "platform/sound_engine.h"
#include "platform/sound_player.h"
#include "support/sound_fixtures.h"
#include "tools/song_synth/song_synth.h"

using namespace song_synth;

TEST(LongSong, PastTwoToTheThirtyOneBytesItDecodesLaysOutAndPlays)
{
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // 3 h 25 min of 44.1 kHz stereo: 12,300 s, 2.17 GB as 16-bit values. A short 1 kHz burst every
    // half second, its loudness stepping in a cycle of seven, and the loudest burst of all at 12,250 s,
    // past 2^31 bytes (12,174 s).
    const double length_s = 12300;
    SongPlan plan;
    plan.length_s = length_s;
    for (int i = 0; i < 2 * 12300; ++i)
        plan.hits.push_back({i * 0.5 + 0.1, HitKind::tone_burst, 1000, 0.2 + 0.1 * (i % 7), 0.01});
    plan.hits.push_back({12250.1, HitKind::tone_burst, 1000, 1.0, 0.01});
    SoundTempDir dir;
    const std::string path = dir.file("three and a half hours.flac");
    write_song(path, plan, SampleDepth::s16, FileKind::flac);

    // Start-up as the main function does it.
    SoundEngine engine;
    SoundSource* source = engine.add_sound_source_from_file(path, StreamMode::no_streaming, false);
    const std::int64_t bytes = source->get_sample_data_bytes();
    ASSERT_EQ(bytes, 44100LL * 12300 * 4);
    ASSERT_GT(bytes, 1LL << 31);
    const std::shared_ptr<const DecodedSong> song = source->song();
    build_envelope(*source);
    const float song_length = static_cast<float>(source->get_play_length() / 1000.0);
    engine.remove_sound_source(source);
    EXPECT_EQ(song_length, 12300.0f);
    EXPECT_EQ(pcm_byte_count, bytes);
    ASSERT_EQ(envelope.size(), 12300u * 80);
    // The loudest block of the song lies past 2^31 bytes: the one holding 12,250.1 s.
    std::size_t loudest = 0;
    for (std::size_t i = 0; i < envelope.size(); ++i)
        if (std::fabs(envelope[i].level) > std::fabs(envelope[loudest].level)) loudest = i;
    EXPECT_EQ(std::fabs(envelope[loudest].level), 1.0f);
    EXPECT_NEAR(envelope[loudest].time, 12250.1, 0.02);

    PeakSpline spline;
    ASSERT_GT(spline.points.size(), 1000u);
    EXPECT_GT(spline.points.back().x, 12290.0f);
    GraphicContext gc = GraphicContext::offscreen();
    World world(gc, song_length, spline);
    ASSERT_FALSE(world.points.empty());
    EXPECT_GT(world.points.back().time, 12298.0f);
    world.time = 12250.0f;
    world.update_current_index();
    // The current point trails the world time by 0.41 s and 5/205 s for each second past 2048 s.
    EXPECT_NEAR(world.time - world.points[world.current_index].time, 0.41 + (12250 - 2048) * 5.0 / 205, 0.5);
    const SurfaceInfo ground = world.surface_at(500);
    EXPECT_TRUE(ground.surface_y > 0 && ground.surface_y < 768) << ground.surface_y;

    // Played through the device: a seek past 2^31 bytes, and the clock moves on from there.
    Sound* sound = engine.play_2d(path, false, true, true, StreamMode::auto_detect, false);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->get_play_length(), 12300000u);
    EXPECT_EQ(sound->player().song().samples.data(), pcm_values);  // the one block, shared
    sound->set_play_position(12250000);
    sound->set_is_paused(false);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sound->get_play_position() < 12250200 && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(sound->get_play_position(), 12250200u);
    sound->set_is_paused(true);

    // And by hand: what is mixed from 12,250 s on is the song's own values there.
    const auto player = SoundPlayer::make_headless(song, false);
    player->seek_ms(12250000);
    player->record_headless_output(true);
    player->advance_headless(150);
    const std::vector<std::int16_t> out = player->take_headless_output();
    ASSERT_EQ(out.size(), 2u * 6615);
    const std::int16_t* at = song->samples.data() + 12250LL * 44100 * 2;
    EXPECT_TRUE(std::equal(out.begin(), out.end(), at));
    EXPECT_GT(*std::max_element(out.begin(), out.end()), 30000);  // the loudest burst, at 12,250.1 s
}
