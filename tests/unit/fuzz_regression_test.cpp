// Inputs the fuzz targets turned up, kept as fixed cases: each must end in the behaviour the game
// promises for files it cannot use, a clear error naming the file, never a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/decode_song.h"
#include "platform/platform_error.h"
#include "support/sound_fixtures.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// libsndfile 1.2 leaks the Vorbis decoder's setup block (some 5.7 KB) when it gives up on such a
// file: the library's fault, once per song chosen, and nothing the game holds a pointer to. The leak
// checker of sanitizer builds is told to look away while it happens, and only then.
class LibraryLeaksIgnored {
public:
#if defined(__SANITIZE_ADDRESS__)
    LibraryLeaksIgnored() { __lsan_disable(); }
    ~LibraryLeaksIgnored() { __lsan_enable(); }
#else
    LibraryLeaksIgnored() {}
    ~LibraryLeaksIgnored() {}
#endif
};

void write_bytes(const std::string& path, const std::uint8_t* bytes, std::size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// The first Ogg page of a Vorbis file, holding only the identification header, cut off before the
// comment and setup headers. libsndfile starts a Vorbis decoder for it and then gives up.
constexpr std::uint8_t ogg_identification_header_only[] = {
    0x4f, 0x67, 0x67, 0x53, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x47,
    0x1f, 0x91, 0x74, 0x00, 0x00, 0x00, 0x00, 0x31, 0xf9, 0x03, 0x52, 0x01, 0x1e, 0x01, 0x76,
    0x6f, 0x72, 0x62, 0x69, 0x73, 0x00, 0x00, 0x00, 0x00, 0x01, 0x40, 0x1f, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0xb0, 0x36, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x99, 0x01,
};

}  // namespace

TEST(FuzzRegression, AnOggFileCutOffAfterItsFirstHeaderIsNotASong)
{
    SoundTempDir dir;
    const std::string path = dir.file("first page only.ogg");
    write_bytes(path, ogg_identification_header_only, sizeof ogg_identification_header_only);
    try {
        const LibraryLeaksIgnored ignored;
        const auto song = decode_song(path);
        ADD_FAILURE() << "decoded " << song->frame_count() << " frames from a file with no sound";
    } catch (const PlatformError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("cannot read song '" + path + "': ", 0), 0u) << what;
    }
}
