// The song's decode on a thread of its own, which the start-up waits for while it makes the window
// and the textures: wait_for says when the decode has ended, and wait then gives the decoded length,
// or the decode's error.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include "analysis/envelope.h"
#include "platform/platform_error.h"
#include "platform/sound_engine.h"
#include "shell/start_up.h"
#include "support/program_state.h"
#include "support/sound_fixtures.h"
#include "tools/song_synth/song_synth.h"

namespace {

using namespace std::chrono_literals;

// Asks as the start-up does, a millisecond at a time; false when the decode has not ended in 30 s.
bool ends(SongAnalysis& analysis)
{
    const auto give_up = std::chrono::steady_clock::now() + 30s;
    while (!analysis.wait_for(1ms))
        if (std::chrono::steady_clock::now() > give_up) return false;
    return true;
}

}  // namespace

TEST(SongAnalysis, SaysWhenTheDecodeHasEndedAndThenGivesItsLength)
{
    reset_program_state();
    SoundTempDir dir;
    const std::string path = dir.file("tone.wav");
    song_synth::write_song(path, song_synth::tone_song(3.5, 440, 0.5), song_synth::SampleDepth::s16);
    SoundEngine engine;
    SongAnalysis analysis(engine, path);
    ASSERT_TRUE(ends(analysis));
    EXPECT_TRUE(analysis.wait_for(0ms)) << "an ended decode stays ended";
    EXPECT_DOUBLE_EQ(analysis.wait(), 3.5);
    EXPECT_FALSE(envelope.empty()) << "the envelope is built by the time the decode is said to have ended";
}

TEST(SongAnalysis, AFailedDecodeEndsTooAndItsErrorComesWithTheWait)
{
    reset_program_state();
    SoundTempDir dir;
    const std::string path = dir.file("notes.wav");
    std::ofstream(path) << "not a song at all";
    SoundEngine engine;
    SongAnalysis analysis(engine, path);
    ASSERT_TRUE(ends(analysis));
    try {
        analysis.wait();
        FAIL() << "a file that is no song decoded";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}
