// The reason given for a file that is there and readable but holds no sound: "not a sound file",
// and nothing from either decoder that says otherwise (that it is missing, or an argument was bad).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/decode_song.h"
#include "platform/platform_error.h"
#include "support/sound_fixtures.h"

namespace {

TEST(SoundDecodeReason, ATextFileIsNotASoundFileWhateverItsName)
{
    SoundTempDir dir;
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"note.mp3", "seventeen bytes.\n"},  // libsndfile and FFmpeg both read it as MPEG by its name
        {"words.mp3", "This is not a song, only some words.\n"},
        {"words.ogg", "This is not a song, only some words.\n"},
        {"words.wav", "This is not a song, only some words.\n"},
        {"tiny.flac", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        std::ofstream(path, std::ios::binary) << c.text;
        std::string what;
        try {
            decode_song(path);
        } catch (const PlatformError& e) {
            what = e.what();
        }
        EXPECT_EQ(what.rfind("cannot read song '" + path + "': not a sound file (", 0), 0u) << what;
        for (const char* misleading : {"does not exist", "not a regular file", "pipe", "Invalid argument"})
            EXPECT_EQ(what.find(misleading), std::string::npos) << what;
    }
}

}  // namespace
