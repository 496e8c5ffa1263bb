// Decoding: format fields, exact samples from lossless files, the same tone from lossy ones, lengths
// from the header alone, and clear errors for files that are not songs or too big to hold.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>

#include "platform/decode_song.h"
#include "platform/platform_error.h"
#include "support/sound_fixtures.h"
#include "tools/song_synth/song_synth.h"

using namespace song_synth;

namespace {

// A short song with a different tone in each channel, so swapped or merged channels show.
SongPlan channel_song(double length_s, int rate, int channels)
{
    // Channel c gets a tone of 220 × (c + 1) Hz, so a three-channel plan holds 220, 440 and 660
    // Hz, and a channel decoded into the wrong slot carries the wrong pitch.
    SongPlan plan;
    plan.length_s = length_s;
    plan.sample_rate = rate;
    plan.channels = channels;
    for (int c = 0; c < channels; ++c) plan.tones.push_back({0, length_s, 220.0 * (c + 1), 0.8, c});
    plan.hits.push_back({0.05, HitKind::kick, 150, 0.2, 0.05});
    plan.noise_amplitude = 0.01;
    return plan;
}

// What a sample written at this depth reads back as in 16 bits.
std::int16_t expected_s16(float x, SampleDepth depth)
{
    // Values outside −1 to 1 are clipped first, so 1.3 is expected back as full scale, the same as
    // 1.0.
    const double v = std::clamp(static_cast<double>(x), -1.0, 1.0);
    switch (depth) {
    // Eight bits give 127 steps on each side, moved into the top byte of 16 bits: 0.5 gives
    // lround(63.5) = 64, read back as 16384.
    case SampleDepth::u8: return static_cast<std::int16_t>(std::lround(v * 127.0) * 256);
    // Sixteen-bit and float files are expected to read back exactly as to_s16 converts the written
    // value.
    case SampleDepth::s16: return to_s16(x);
    case SampleDepth::s24:
        // The 24-bit integer loses its low 8 bits by floor division, which rounds toward minus
        // infinity like an arithmetic shift: −1 in 24 bits reads back as −1, not 0.
        return static_cast<std::int16_t>(std::floor(static_cast<double>(std::llround(v * 8388607.0)) / 256.0));
    case SampleDepth::s32:
        // The same as for 24 bits with 16 bits dropped: 1.0 gives 2147483647 / 65536 = 32767.99…,
        // floored to 32767.
        return static_cast<std::int16_t>(std::floor(static_cast<double>(std::llround(v * 2147483647.0)) / 65536.0));
    case SampleDepth::f32: return to_s16(x);
    }
    // Reached only for a SampleDepth value that none of the cases names.
    return 0;
}

// A label for the scoped trace, so a failing case names its depth.
const char* depth_name(SampleDepth d)
{
    switch (d) {
    case SampleDepth::u8: return "u8";
    case SampleDepth::s16: return "s16";
    case SampleDepth::s24: return "s24";
    case SampleDepth::s32: return "s32";
    case SampleDepth::f32: return "f32";
    }
    return "?";
}

}  // namespace

TEST(SoundDecode, LosslessFilesGiveBackEverySampleWritten)
{
    struct Case {
        FileKind kind;
        const char* ext;
        SampleDepth depth;
        int rate;
        int channels;
    };
    // Rates from 8000 to 96000 Hz, and one, two, three and six channels, so that both the format
    // fields and the interleaving are checked.
    const Case cases[] = {
        {FileKind::wav, "wav", SampleDepth::u8, 22050, 1},    {FileKind::wav, "wav", SampleDepth::s16, 44100, 2},
        {FileKind::wav, "wav", SampleDepth::s24, 48000, 2},   {FileKind::wav, "wav", SampleDepth::s32, 96000, 1},
        {FileKind::wav, "wav", SampleDepth::f32, 44100, 2},   {FileKind::wav, "wav", SampleDepth::s16, 48000, 6},
        {FileKind::aiff, "aiff", SampleDepth::s16, 32000, 2}, {FileKind::aiff, "aiff", SampleDepth::s24, 44100, 1},
        {FileKind::flac, "flac", SampleDepth::s16, 44100, 2}, {FileKind::flac, "flac", SampleDepth::s24, 88200, 3},
        {FileKind::flac, "flac", SampleDepth::u8, 8000, 1},
    };
    SoundTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " " + depth_name(c.depth) + " " + std::to_string(c.rate) + " Hz " +
                     std::to_string(c.channels) + " ch");
        // Three quarters of a second, so every case must report a play length of exactly 750 ms.
        const SongPlan plan = channel_song(0.75, c.rate, c.channels);
        const std::vector<float> floats = render(plan);
        const std::string path = dir.file(std::string("song.") + c.ext);
        write_song(path, floats, c.rate, c.channels, c.depth, c.kind);

        const auto song = decode_song(path);
        EXPECT_EQ(song->path, path);
        EXPECT_EQ(song->channel_count, c.channels);
        EXPECT_EQ(song->sample_rate, c.rate);
        // Stops the case here when the frame count differs, because the loop below indexes the
        // decoded samples by the written ones.
        ASSERT_EQ(song->frame_count(), frame_count(plan));
        EXPECT_EQ(song->play_length_ms(), 750u);
        // Counts every mismatch but reports only the first, as an index into the interleaved
        // values rather than a frame.
        std::int64_t mismatches = 0, first_bad = -1;
        for (std::size_t i = 0; i < floats.size(); ++i)
            if (song->samples[i] != expected_s16(floats[i], c.depth)) {
                if (first_bad < 0) first_bad = static_cast<std::int64_t>(i);
                ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << "first at value " << first_bad;
    }
}

TEST(SoundDecode, SixteenBitValuesComeBackBitForBit)
{
    // Full-scale extremes, zero and odd values, in a stereo file.
    std::vector<std::int16_t> values = {-32768, 32767, 0, -1, 1, 12345, -12345, 7, -32767, 32766};
    SoundTempDir dir;
    for (FileKind kind : {FileKind::wav, FileKind::flac}) {
        const std::string path = dir.file(kind == FileKind::wav ? "v.wav" : "v.flac");
        write_song_s16(path, values, 44100, 2, kind);
        const auto song = decode_song(path);
        EXPECT_EQ(std::vector<std::int16_t>(song->samples.begin(), song->samples.end()), values);
        // Ten values in two channels make five frames.
        EXPECT_EQ(song->frame_count(), 5);
    }
}

TEST(SoundDecode, PlayLengthFollowsTheDecodedFramesTruncatedToMilliseconds)
{
    // At 8000 Hz mono, 8007 frames are 1000.875 ms and 7999 are 999.875 ms, truncated to 1000 and
    // 999; 12 frames are 1.5 ms, so 1.
    const std::pair<std::int64_t, std::uint32_t> cases[] = {
        {8000, 1000}, {8007, 1000}, {7999, 999}, {0, 0}, {12, 1},
    };
    SoundTempDir dir;
    for (auto [frames, ms] : cases) {
        // Each case rewrites the same file.
        const std::string path = dir.file("len.wav");
        write_song_s16(path, std::vector<std::int16_t>(static_cast<std::size_t>(frames), 100), 8000, 1);
        const auto song = decode_song(path);
        EXPECT_EQ(song->frame_count(), frames);
        EXPECT_EQ(song->play_length_ms(), ms) << frames << " frames";
    }
}

TEST(SoundDecode, LongSongsCountInSixtyFourBits)
{
    // Three hours at 192 kHz: 2.07 billion frames, whose millisecond product passes 32 bits.
    const std::int64_t frames = std::int64_t{3} * 3600 * 192000;
    // 2,073,600,000 frames × 1000 is about 2.07 × 10^12, past 32 bits, yet the length comes out
    // exact at 10,800,000 ms.
    EXPECT_EQ(DecodedSong::length_ms_of(frames, 192000), 3u * 3600 * 1000);
    // Frames short of one more millisecond at 192 kHz (191 of 192) add nothing, and the 192nd adds
    // exactly one.
    EXPECT_EQ(DecodedSong::length_ms_of(frames + 191, 192000), 3u * 3600 * 1000);
    EXPECT_EQ(DecodedSong::length_ms_of(frames + 192, 192000), 3u * 3600 * 1000 + 1);
    // Byte counts of such songs pass 2^31 too.
    DecodedSong song;
    song.channel_count = 2;
    song.samples.resize(1000);
    // A thousand 16-bit values take 2000 bytes; the channel count does not enter.
    EXPECT_EQ(song.byte_count(), 2000);
    // Both counts must come back as eight-byte types, not merely hold small values.
    static_assert(sizeof(song.byte_count()) == 8 && sizeof(song.frame_count()) == 8);
}

namespace {

// A FLAC file whose header claims 2^36 - 1 frames of 8 channels at 655,350 Hz: 29 hours, which would
// take 1.1 TB as 16-bit values, though the file itself holds one second.
std::string flac_claiming_a_huge_song(const SoundTempDir& dir)
{
    // Writes a real one-second stereo FLAC, then rewrites only its STREAMINFO fields, so the file
    // still opens as FLAC.
    const std::string path = dir.file("huge.flac");
    write_song(path, tone_song(1.0, 440, 0.5, 44100, 2), SampleDepth::s16, FileKind::flac);
    // STREAMINFO from byte 18: 20 bits of rate, 3 of channels - 1, 5 of bits - 1, 36 of frames.
    const std::uint64_t fields =
        (std::uint64_t{655350} << 44) | (std::uint64_t{7} << 41) | (std::uint64_t{15} << 36) | 0xFFFFFFFFFull;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(18);
    // The eight bytes go most significant first, as FLAC stores them.
    for (int shift = 56; shift >= 0; shift -= 8) file.put(static_cast<char>((fields >> shift) & 0xFF));
    return path;
}

}  // namespace

TEST(SoundDecode, HeadersGiveTheLengthBeforeAnythingIsDecoded)
{
    SoundTempDir dir;
    const std::string long_wav = dir.file("long.wav");
    // At 2 Hz, 131080 s is only 262160 frames, so the file stays small while its length passes 36
    // hours.
    SongPlan two_hertz;  // silence, 2 Hz mono, 36 h 24 min 40 s
    two_hertz.length_s = 131080;
    two_hertz.sample_rate = 2;
    two_hertz.channels = 1;
    write_song(long_wav, two_hertz, SampleDepth::s16);
    const std::string flac = dir.file("song.flac");
    write_song(flac, tone_song(1.5, 440, 0.5, 22050, 2), SampleDepth::s16, FileKind::flac);
    const std::string text = dir.file("notes.mp3");
    std::ofstream(text) << "not a song\n";
    const std::pair<std::string, std::int64_t> cases[] = {
        {long_wav, 131080000},
        {flac, 1500},
        {flac_claiming_a_huge_song(dir), 104859200},  // the header's claim
        {text, -1},
        {dir.file("missing.wav"), -1},
    };
    // Neither the text file nor the missing path has a length, and both give −1.
    for (const auto& [path, ms] : cases) EXPECT_EQ(probe_song_length_ms(path), ms) << path;
    // Without FFmpeg the m4a case cannot be made, so the test ends here.
    if (!ffmpeg_available()) return;
    // A file only FFmpeg reads: the container's duration.
    const std::string m4a = dir.file("tone.m4a");
    // The same 1.5 s FLAC rewrapped as ALAC in m4a, so its length must not change.
    ASSERT_TRUE(ffmpeg_run("-i '" + flac + "' -c:a alac '" + m4a + "'"));
    EXPECT_EQ(probe_song_length_ms(m4a), 1500);
}

namespace {
// Looks for libavformat among the shared objects mapped into this process, as Linux lists them in
// /proc/self/maps.
bool ffmpeg_is_mapped()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find("/libavformat.so") != std::string::npos) return true;
    return false;
}
}  // namespace

// FFmpeg's libraries cost every launch dearly; a song libsndfile reads must not pull them in.
TEST(SoundDecode, FfmpegIsOpenedOnlyForASongLibsndfileCannotRead)
{
    SoundTempDir dir;
    const std::string flac = dir.file("song.flac");
    write_song(flac, tone_song(1.5, 440, 0.5, 22050, 2), SampleDepth::s16, FileKind::flac);
    const std::string m4a = dir.file("tone.m4a");
    const bool have_m4a = ffmpeg_available() && ffmpeg_run("-i '" + flac + "' -c:a alac '" + m4a + "'");
    // In a child of its own, since another test of this process may have opened FFmpeg already.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        // The order matters: not mapped at start, still not mapped after probing and decoding a
        // FLAC, and mapped only after the m4a.
        if (ffmpeg_is_mapped()) code = 1;
        if (probe_song_length_ms(flac) != 1500 || decode_song(flac)->sample_rate != 22050) code = 2;
        if (ffmpeg_is_mapped()) code = 3;
        if (have_m4a && (decode_song(m4a)->sample_rate != 22050 || !ffmpeg_is_mapped())) code = 4;
        // _Exit leaves the child without running the test framework's teardown or exit handlers,
        // which belong to the parent.
        std::_Exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: loaded at start, 2: flac misread, 3: loaded for a flac, 4: m4a";
}

TEST(SoundDecode, ASongTooBigForMemoryIsRefusedNamingTheSizeItNeeds)
{
    SoundTempDir dir;
    const std::string path = flac_claiming_a_huge_song(dir);
    // The header claims about 1.1 TB, so decoding must fail on that size rather than decode the
    // one second that is really there.
    try {
        decode_song(path);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind("cannot read song '" + path + "': its decoded sound needs 1.1 TB of memory", 0), 0u)
            << what;
    }
    // The block itself, whatever asks it for more than can be had.
    SampleBuffer block;
    try {
        // 2^62 values × 2 bytes = 2^63 bytes, 9223372.04 × 10^12, printed as 9223372.0 TB.
        block.reserve(std::size_t{1} << 62);
        ADD_FAILURE() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("needs 9223372.0 TB of memory"), std::string::npos) << e.what();
    }
    // A failed reserve leaves the block without storage.
    EXPECT_EQ(block.data(), nullptr);
}

TEST(SoundDecode, TheSongsBlockGrowsKeepingEveryValueAndGivesBackWhatIsLeft)
{
    // As a decoder without a frame count fills it: room asked for a block at a time, less written.
    SampleBuffer block;
    std::size_t written = 0;
    for (int step = 0; step < 400; ++step) {
        std::int16_t* room = block.room_for(4096);
        // Between 1000 and 4000 values are written each time, always less than the 4096 asked for.
        const std::size_t n = 1000 + static_cast<std::size_t>(step % 7) * 500;
        // Each value is its index × 7919, cut to 16 bits, so a value moved in a reallocation shows
        // up at the wrong index below.
        for (std::size_t i = 0; i < n; ++i) room[i] = static_cast<std::int16_t>((written + i) * 7919);
        block.commit(n);
        written += n;
        // The room asked for must stay available after the commit: capacity ≥ size before the
        // commit + 4096, which equals size + 4096 − n.
        ASSERT_GE(block.capacity(), block.size() + 4096 - n);
    }
    ASSERT_EQ(block.size(), written);
    block.shrink_to_fit();
    // After shrinking, the capacity must equal exactly what was committed.
    EXPECT_EQ(block.capacity(), written);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < written; ++i) wrong += block[i] != static_cast<std::int16_t>(i * 7919);
    EXPECT_EQ(wrong, 0u);
    // A copy is its own block; a move hands the block over.
    SampleBuffer copy = block;
    EXPECT_NE(copy.data(), block.data());
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), block.begin(), block.end()));
    const std::int16_t* first = block.data();
    SampleBuffer moved = std::move(block);
    EXPECT_EQ(moved.data(), first);
    // The moved-from block ends up empty, and the moved-to block keeps the same storage it was
    // given.
    EXPECT_TRUE(block.empty());
}

TEST(SoundDecode, LossyFilesKeepLengthToneAndLevel)
{
    if (!ffmpeg_available()) GTEST_SKIP() << "ffmpeg not installed";
    struct Case {
        const char* ext;
        const char* codec_args;
        int rate;
        int channels;
        int decoded_rate;  // Opus always decodes at 48 kHz
        bool lossless;
    };
    const Case cases[] = {
        {"flac", "-c:a flac", 44100, 2, 44100, true},
        {"ogg", "-c:a libvorbis -q:a 6", 44100, 2, 44100, false},
        {"ogg", "-c:a libvorbis -q:a 6", 22050, 1, 22050, false},
        {"opus", "-c:a libopus -b:a 128k", 48000, 2, 48000, false},
        {"opus", "-c:a libopus -b:a 96k", 44100, 1, 48000, false},
        {"mp3", "-c:a libmp3lame -b:a 192k", 44100, 2, 44100, false},
        {"mp3", "-c:a libmp3lame -b:a 128k", 32000, 1, 32000, false},
        {"m4a", "-c:a aac -b:a 192k", 48000, 2, 48000, false},
        {"m4a", "-c:a aac -b:a 128k", 44100, 1, 44100, false},
    };
    SoundTempDir dir;
    const double length_s = 3.0, frequency = 1000.0, amplitude = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ext) + " " + c.codec_args + " " + std::to_string(c.rate) + " Hz " +
                     std::to_string(c.channels) + " ch");
        const std::string wav = dir.file("tone.wav");
        write_song(wav, tone_song(length_s, frequency, amplitude, c.rate, c.channels), SampleDepth::s16);
        const std::string out = dir.file(std::string("tone.") + c.ext);
        ASSERT_TRUE(ffmpeg_run("-i '" + wav + "' " + c.codec_args + " '" + out + "'"));

        const auto song = decode_song(out);
        EXPECT_EQ(song->channel_count, c.channels);
        EXPECT_EQ(song->sample_rate, c.decoded_rate);
        // Three seconds at the decoded rate, so an Opus file made from 44100 Hz is expected to
        // hold 144000 frames.
        const double expected_frames = length_s * c.decoded_rate;
        // Encoder delay and end padding are at most a few codec frames.
        const double padding = c.lossless ? 0 : 4096 * (c.decoded_rate / static_cast<double>(c.rate));
        EXPECT_NEAR(static_cast<double>(song->frame_count()), expected_frames, padding);
        // Pitch and level are measured over the middle half, from a quarter in, away from encoder
        // delay and padding at the ends.
        const std::int64_t mid = song->frame_count() / 4;
        const std::int64_t span = song->frame_count() / 2;
        for (int ch = 0; ch < c.channels; ++ch) {
            EXPECT_NEAR(tone_frequency(song->samples, c.channels, ch, mid, span, song->sample_rate), frequency, 2.0);
            // A sine of peak A has an RMS of A / √2, about 11585 here, within 5 % of the peak
            // (about 819).
            EXPECT_NEAR(rms_level(song->samples, c.channels, ch, mid, span), amplitude * 32767 / std::sqrt(2.0),
                        amplitude * 32767 * 0.05);
        }
    }
}

TEST(SoundDecode, PlaysTheAudioStreamOfFilesWithCoverArtOrVideo)
{
    if (!ffmpeg_available()) GTEST_SKIP() << "ffmpeg not installed";
    SoundTempDir dir;
    const std::string wav = dir.file("tone.wav");
    write_song(wav, tone_song(2.0, 500.0, 0.4, 44100, 2), SampleDepth::s16);
    const std::string cover = dir.file("cover.png");
    ASSERT_TRUE(ffmpeg_run("-f lavfi -i color=c=red:s=64x64 -frames:v 1 '" + cover + "'"));
    const std::string with_cover = dir.file("cover.mp3");
    // The PNG goes in as an attached picture, so the mp3 holds a second, image stream besides the
    // audio.
    ASSERT_TRUE(ffmpeg_run("-i '" + wav + "' -i '" + cover +
                           "' -map 0:a -map 1:v -c:a libmp3lame -c:v png -disposition:v attached_pic '" + with_cover +
                           "'"));
    const std::string with_video = dir.file("video.mkv");
    // Video is mapped first and audio second, so the decoder must look past stream 0 to find the
    // sound.
    ASSERT_TRUE(ffmpeg_run("-f lavfi -i testsrc=size=64x48:rate=10:duration=2 -i '" + wav +
                           "' -map 0:v -map 1:a -c:v mpeg4 -c:a flac '" + with_video + "'"));
    for (const std::string& path : {with_cover, with_video}) {
        SCOPED_TRACE(path);
        const auto song = decode_song(path);
        EXPECT_EQ(song->channel_count, 2);
        EXPECT_EQ(song->sample_rate, 44100);
        // Two seconds at 44100 Hz are 88200 frames, give or take the mp3 codec's padding.
        EXPECT_NEAR(static_cast<double>(song->frame_count()), 88200.0, 4096.0);
        EXPECT_NEAR(tone_frequency(song->samples, 2, 0, 20000, 40000, 44100), 500.0, 1.0);
    }
}

TEST(SoundDecode, FilesThatAreNotSongsNameTheFileAndWhy)
{
    SoundTempDir dir;
    const std::string empty = dir.file("empty.wav");
    std::ofstream(empty).close();
    const std::string text = dir.file("notes.mp3");
    std::ofstream(text) << "these are not the samples you are looking for\n";
    const std::string truncated = dir.file("truncated.wav");
    std::ofstream(truncated) << "RIFF\x10\0\0\0WAVEfmt ";
    struct Case {
        std::string path;
        std::vector<std::string> parts;
    };
    // Each case lists fragments that must appear in the error; the text file must name both
    // decoders' own messages as well.
    const Case cases[] = {
        {dir.file("missing.ogg"), {"missing.ogg'", "no such file"}},
        {dir.path(), {"directory"}},
        {empty, {"empty.wav'", "empty"}},
        {text, {"notes.mp3'", "not a sound file", "libsndfile: ", "FFmpeg: "}},
        {truncated, {"truncated.wav'", "libsndfile: ", "FFmpeg: "}},
    };
    for (const Case& c : cases) {
        try {
            decode_song(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const PlatformError& e) {
            const std::string what = e.what();
            // rfind from position 0 is a prefix test: the error must begin with the quoted path.
            EXPECT_EQ(what.rfind("cannot read song '" + c.path + "'", 0), 0u) << what;
            for (const std::string& part : c.parts) EXPECT_NE(what.find(part), std::string::npos) << what;
        }
    }
}
