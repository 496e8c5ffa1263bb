// The envelope: blocks of one eightieth of a second's values per whole second, normalised levels,
// and peaks with the running average of the last five.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "analysis/spectrum.h"
#include "level/terrain_sampling.h"
#include "support/analysis_fixtures.h"
#include "support/sound_fixtures.h"
#include "tools/song_synth/song_synth.h"

using namespace analysis_fixtures;
using song_synth::FileKind;
using song_synth::SampleDepth;

namespace {

// A quiet, never silent pattern so that every block has some level.
std::int16_t ripple(std::int64_t frame, int channel)
{
    return static_cast<std::int16_t>((frame * 7 + channel * 3) % 200 - 100);
}

std::vector<EnvelopeEntry> entries_with_levels(const std::vector<float>& levels)
{
    std::vector<EnvelopeEntry> entries;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EnvelopeEntry e;
        e.time = static_cast<float>(i) / 80;
        e.level = levels[i];
        entries.push_back(e);
    }
    return entries;
}

}  // namespace

TEST(Envelope, StereoSongOf2Point9SecondsHasTwoWholeSecondsOf80Entries)
{
    const auto values = make_values(127890, 2, ripple);  // 2.9 s at 44.1 kHz
    build_from(values, 44100, 2, 2900);

    EXPECT_EQ(pcm_byte_count, 127890 * 4);
    EXPECT_EQ(pcm_values_per_second, 88200);
    ASSERT_EQ(envelope.size(), 160u);
    EXPECT_EQ(envelope[0].time, 1102.0f / 88200.0f);
    EXPECT_NEAR(envelope[0].time, 0.0124943f, 1e-7);
    EXPECT_EQ(envelope[80].time, 89302.0f / 88200.0f);
    EXPECT_LT(envelope.back().time, 2.0f);
    for (std::size_t i = 1; i < envelope.size(); ++i) EXPECT_LT(envelope[i - 1].time, envelope[i].time);
    // Entry j of second k closes at value k × V + j × B.
    EXPECT_EQ(envelope[79].time, (80.0f * 1102) / 88200.0f);
    EXPECT_EQ(envelope[159].time, (88200.0f + 80 * 1102) / 88200.0f);
}

TEST(Envelope, FortyEightKilohertzGives79EntriesPerSecond)
{
    const auto values = make_values(48000 * 3, 2, ripple);
    build_from(values, 48000, 2);
    ASSERT_EQ(envelope.size(), 3u * 79);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(envelope[k * 79].time, (k * 96000.0f + 1200) / 96000.0f);
        EXPECT_EQ(envelope[k * 79 + 78].time, (k * 96000.0f + 94800) / 96000.0f) << k;
    }
}

TEST(Envelope, SongUnderOneSecondIsKeptButHasNoEntries)
{
    const auto values = make_values(30000, 2, ripple);
    build_from(values, 44100, 2);
    EXPECT_TRUE(envelope.empty());
    EXPECT_EQ(pcm_byte_count, 120000);
    EXPECT_EQ(pcm_values_per_second, 88200);
    ASSERT_NE(pcm_values, nullptr);
    EXPECT_EQ(std::memcmp(pcm_values, values.data(), 120000), 0);
}

TEST(Envelope, ReadsTheSharedBlockInPlaceAndKeepsItAlive)
{
    // The decoded song is read where it lies, not copied: pcm_values is the block's own first value,
    // and the envelope's share keeps the block alive after everyone else has let it go.
    auto block = std::make_shared<std::vector<std::int16_t>>(make_values(44100 * 2, 1, ripple));
    const std::weak_ptr<std::vector<std::int16_t>> watch = block;
    const std::int16_t* first = block->data();
    build_envelope_from(s16_format(44100 * 2, 44100, 1), std::shared_ptr<const void>(block, first), 2000);
    block.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(pcm_values, first);
    EXPECT_EQ(envelope.size(), 160u);
    // Building again lets the old block go.
    build_from(make_values(44100, 1, ripple), 44100, 1);
    EXPECT_TRUE(watch.expired());
}

TEST(Envelope, BlocksFollowTheClosingValueRule)
{
    // Mono 44.1 kHz: V = 44100, B = 551. The first block of a second takes values a … a + 551,
    // later ones take the B values after the previous closing value.
    std::vector<std::int16_t> values(44100 * 2, 0);
    values[551] = 1000;  // the first block's own closing value
    values[552] = -900;  // first value of the second block
    values[1102] = 800;  // closes the second block, so the third block does not see it
    values[1103] = 300;
    values[1104] = -300;        // equal magnitude, later: the earlier sign stays
    values[44100 - 1] = 32000;  // after the second's last closing value: never reaches an entry
    values[44100 + 10] = -500;  // second 1 starts afresh
    build_from(values, 44100, 1);

    ASSERT_EQ(envelope.size(), 160u);
    const float M = 1000;  // the loudest level that reached an entry
    EXPECT_EQ(envelope[0].level, 1000 / M);
    EXPECT_EQ(envelope[1].level, -900 / M);
    EXPECT_EQ(envelope[2].level, 300 / M);
    EXPECT_EQ(envelope[79].level, 0.0f);
    EXPECT_EQ(envelope[80].level, -500 / M);
    EXPECT_EQ(envelope[0].time, 551.0f / 44100.0f);
}

TEST(Envelope, EachBlockKeepsItsEarliestSampleOfGreatestMagnitudeWhereverItLies)
{
    // 8 kHz mono: blocks of 101 and then 100 values, so the loudest sample falls at every place of a
    // block, its ends included. Each block gets a quiet ripple and then one or two loud values, of
    // either sign, the full-scale ones among them; the rule is checked value by value against the
    // blocks' own contents.
    const int rate = 8000, B = 100;
    std::vector<std::int16_t> values(static_cast<std::size_t>(rate) * 3);
    std::uint32_t state = 7;
    const auto draw = [&state](std::uint32_t n) {
        state = state * 214013u + 2531011u;
        return (state >> 16) % n;
    };
    for (auto& v : values) v = static_cast<std::int16_t>(static_cast<int>(draw(81)) - 40);
    const std::int16_t loud[] = {-32768, 32767, -32767, 1000, -1000, 41, -41};
    for (std::size_t close = B; close < values.size(); close += B) {
        const std::size_t from = close % rate == B ? close - B : close - B + 1;
        const std::int16_t m = loud[draw(7)];
        values[from + draw(static_cast<std::uint32_t>(close + 1 - from))] = m;
        if (draw(2)) values[from + draw(static_cast<std::uint32_t>(close + 1 - from))] = static_cast<std::int16_t>(-m);
    }
    build_from(values, rate, 1);

    std::vector<int> expected;
    int M = 0;
    for (int k = 0; k < 3; ++k) {
        std::size_t block_start = static_cast<std::size_t>(k) * rate;
        int loudest = 0;
        for (std::size_t p = block_start; p < static_cast<std::size_t>(k + 1) * rate; ++p) {
            if (std::abs(values[p]) > std::abs(loudest)) loudest = values[p];
            if (p - block_start >= static_cast<std::size_t>(B)) {
                expected.push_back(loudest);
                M = std::max(M, std::abs(loudest));
                block_start = p;
                loudest = 0;
            }
        }
    }
    ASSERT_EQ(envelope.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(envelope[i].level, static_cast<float>(expected[i]) / static_cast<float>(M)) << "entry " << i;
}

TEST(Envelope, LevelsAreNormalisedSoTheLoudestBlockIsMinusOne)
{
    std::vector<std::int16_t> values(44100, 0);
    values[100] = 16000;
    values[5000] = -32768;
    build_from(values, 44100, 1);
    ASSERT_EQ(envelope.size(), 80u);
    EXPECT_EQ(envelope[0].level, 16000.0f / 32768.0f);
    EXPECT_EQ(envelope[9].level, -1.0f);  // 5000 lies in the 10th block, 4959 … 5510
}

TEST(Envelope, SilentSongKeepsZeroLevelsAndHasNoPeaks)
{
    const std::vector<std::int16_t> values(88200 * 3, 0);
    build_from(values, 44100, 2);
    ASSERT_EQ(envelope.size(), 240u);
    for (const EnvelopeEntry& e : envelope) {
        EXPECT_EQ(e.level, 0.0f);
        EXPECT_FALSE(e.is_peak);
    }
}

TEST(Envelope, EightBitSongIsReadAsPairsOfBytes)
{
    // 8000 frames a second of 1 byte, mono: 4000 16-bit values a second, blocks of 50.
    std::vector<std::int16_t> values(4000 * 2, 0);
    values[4000 + 100] = -1234;
    AudioStreamFormat format;
    format.channel_count = 1;
    format.frame_count = 16000;
    format.sample_rate = 8000;
    format.sample_format = SampleFormat::u8;
    build_envelope_from(format, shared_block(values), 2000);
    EXPECT_EQ(pcm_byte_count, 16000);
    EXPECT_EQ(pcm_values_per_second, 4000);
    ASSERT_EQ(envelope.size(), 2u * 79);  // V = 4000 is a multiple of 80
    EXPECT_EQ(envelope[79 + 1].level, -1.0f);
}

TEST(Envelope, ScanStopsAtTheDataWhateverLengthIsReported)
{
    const auto values = make_values(44100 + 20000, 1, ripple);
    // The source claims ten seconds; only one whole second of values exists.
    build_from(values, 44100, 1, 10000);
    EXPECT_EQ(envelope.size(), 80u);

    // A format that claims more frames than the block holds: the copy stops at the block's end.
    build_envelope_from(s16_format(44100 * 5, 44100, 1), shared_block(values), 5000,
                        static_cast<std::int64_t>(values.size() * 2));
    EXPECT_EQ(pcm_byte_count, static_cast<std::int64_t>(values.size() * 2));
    EXPECT_EQ(envelope.size(), 80u);
}

TEST(Envelope, NoSampleBlockGivesAnEmptyEnvelope)
{
    build_envelope_from(s16_format(44100 * 5, 44100, 2), nullptr, 5000);
    EXPECT_EQ(pcm_byte_count, 0);
    EXPECT_TRUE(envelope.empty());
}

TEST(Envelope, SongsLongerThanThreeHoursAndTwentyTwoMinutesKeepTheirCounts)
{
    // 3 h 30 min of 44.1 kHz stereo: 2.22 GB, more bytes than a signed 32-bit count holds. The song is
    // a mapping of untouched pages, which read as silence and take no memory until written, so the
    // whole block is real and read end to end, yet only the few pages written below are ever held.
    const std::int64_t frames = 44100LL * 12600;
    const std::int64_t bytes = frames * 4;
    void* mapping = ::mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapping, MAP_FAILED);
    const std::shared_ptr<std::int16_t> song(static_cast<std::int16_t*>(mapping), [bytes](std::int16_t* p) {
        ::munmap(p, static_cast<std::size_t>(bytes));
    });
    const std::int64_t last_second = 12599LL * 88200;
    song.get()[last_second + 5000] = 20000;
    // A 1 kHz tone from 12599.5 s on, for the spectrum to find there and nowhere before.
    const std::int64_t tone_start = last_second + 44100;
    for (std::int64_t i = 0; i < 8192; ++i)
        song.get()[tone_start + i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 1000 * (i / 2) / 44100.0));
    build_envelope_from(s16_format(frames, 44100, 2), song, 12600000, bytes);
    EXPECT_EQ(pcm_byte_count, bytes);
    EXPECT_EQ(pcm_values, song.get());  // read in place: no copy of 2.2 GB is made
    ASSERT_EQ(envelope.size(), 12600u * 80);
    EXPECT_EQ(envelope[12599 * 80 + 4].level, 1.0f);  // value 5000 of the second lies in its 5th block
    EXPECT_EQ(envelope[12599 * 80 + 4].time, static_cast<float>(last_second + 5 * 1102) / 88200.0f);

    // The spectrum's window start past 2^31 bytes: silence just before the tone, the tone's bins in it.
    const auto loudest_bin = [] {
        int best = 0;
        for (int i = 1; i < spectrum_bins; ++i)
            if (spectrum[i].magnitude > spectrum[best].magnitude) best = i;
        return best;
    };
    analyze_spectrum_at(12599.4f);
    EXPECT_EQ(spectrum[loudest_bin()].magnitude, 0.0f);
    analyze_spectrum_at(12599.5f);
    EXPECT_GT(spectrum[loudest_bin()].magnitude, 0.0f);
    EXPECT_NEAR(loudest_bin(), 4096 * 1000 / 88200.0, 2);  // stereo: the tone spans two values a frame
}

TEST(Peaks, ALevelAboveItsTwoNeighboursOnEachSideIsAPeak)
{
    auto entries = entries_with_levels({0.2f, 0.5f, 0.9f, 0.5f, 0.2f});
    mark_peaks(entries);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(entries[i].is_peak, i == 2) << i;
    EXPECT_FLOAT_EQ(entries[2].peak_average, 0.9f);
}

TEST(Peaks, ANeighbourOfEqualMagnitudeRulesThePeakOut)
{
    auto entries = entries_with_levels({0.2f, 0.5f, 0.9f, -0.9f, 0.5f, 0.2f, 0.1f});
    mark_peaks(entries);
    for (const EnvelopeEntry& e : entries) EXPECT_FALSE(e.is_peak);
}

TEST(Peaks, FirstAndLastTwoEntriesAndShortEnvelopesHaveNone)
{
    auto entries = entries_with_levels({1.0f, 0.1f, 0.1f, 0.1f, 1.0f});
    mark_peaks(entries);
    for (const EnvelopeEntry& e : entries) EXPECT_FALSE(e.is_peak);
    auto four = entries_with_levels({0.1f, 0.2f, 0.9f, 0.2f});
    mark_peaks(four);
    for (const EnvelopeEntry& e : four) EXPECT_FALSE(e.is_peak);
}

TEST(Peaks, RunningAverageCoversTheLastFivePeaks)
{
    // Peaks of absolute level 1, .5, .5, 1, .5, 1, .5, three entries apart, signs mixed.
    const float peak_levels[] = {1.0f, -0.5f, 0.5f, -1.0f, 0.5f, 1.0f, -0.5f};
    std::vector<float> levels = {0.1f, 0.1f};
    for (float p : peak_levels) {
        levels.push_back(p);
        levels.push_back(0.1f);
        levels.push_back(-0.1f);
    }
    auto entries = entries_with_levels(levels);
    mark_peaks(entries);

    const float expected[] = {1.0f, 0.75f, 0.6666667f, 0.75f, 0.7f, 0.7f, 0.7f};
    int peak = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].is_peak) continue;
        ASSERT_LT(peak, 7);
        EXPECT_EQ(i, 2u + 3 * peak);
        EXPECT_NEAR(entries[i].peak_average, expected[peak], 2e-7) << "peak " << peak;
        ++peak;
    }
    EXPECT_EQ(peak, 7);
}

namespace {

// FNV-1a over raw bytes: one number that changes if any figure changes by one bit.
struct FigureHash {
    std::uint64_t value = 1469598103934665603ull;
    template <typename T>
    void add(const T& x)
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&x);
        for (std::size_t i = 0; i < sizeof x; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
};

// What the game derives from a decoded song: the envelope with its peaks, the terrain with its calm
// flags, and the spectrum at a few song times, each folded into one hash.
struct SongFigures {
    std::size_t entries = 0, peaks = 0, terrain_points = 0;
    std::uint64_t envelope_hash = 0, terrain_hash = 0, spectrum_hash = 0;
};

SongFigures figures_of_decode(const std::string& path)
{
    SoundEngine engine;
    SoundSource* source = engine.add_sound_source_from_file(path, StreamMode::no_streaming, false);
    build_envelope(*source);
    const float length = static_cast<float>(source->get_play_length() / 1000.0);
    engine.remove_sound_source(source);

    SongFigures f;
    FigureHash e;
    e.add(pcm_byte_count);
    e.add(pcm_values_per_second);
    for (const EnvelopeEntry& entry : envelope) {
        e.add(entry.time);
        e.add(entry.level);
        e.add(entry.is_peak);
        if (entry.is_peak) e.add(entry.peak_average);
        f.peaks += entry.is_peak;
    }
    f.entries = envelope.size();
    f.envelope_hash = e.value;

    const PeakSpline spline;
    std::vector<TerrainPoint> points = sample_terrain(length, [&](float t) { return spline.value_at(t); });
    set_calm_flags(points);
    FigureHash t;
    for (const TerrainPoint& p : points) {
        t.add(p.time);
        t.add(p.height);
        t.add(p.calm);
    }
    f.terrain_points = points.size();
    f.terrain_hash = t.value;

    FigureHash s;
    for (float at : {0.5f, 7.25f, 19.0f, 33.3f}) {
        analyze_spectrum_at(at);
        for (const SpectrumBin& bin : spectrum) s.add(bin.magnitude);
    }
    f.spectrum_hash = s.value;
    return f;
}

}  // namespace

TEST(Envelope, FiguresOfARealDecodeAreThoseTheCopyingBuildGave)
{
    // Recorded from the build that copied the decoded song before reading it, one case for each way
    // into the decoded block: libsndfile's integer read, its float read with the clipping
    // conversion, and FFmpeg's converter (ALAC, lossless, so the figures do not hang on an encoder).
    struct Case {
        const char* name;
        int rate;
        int channels;
        SampleDepth depth;
        FileKind kind;
        const char* ffmpeg_codec;
        SongFigures expected;
    };
    const Case cases[] = {
        {"demo.flac",
         44100,
         2,
         SampleDepth::s16,
         FileKind::flac,
         nullptr,
         {3200, 365, 7818, 0xe6f4c463b0b575beull, 0x7b31b2084b8aa96aull, 0xc350326fca1d822bull}},
        {"demo-float.wav",
         48000,
         1,
         SampleDepth::f32,
         FileKind::wav,
         nullptr,
         {3160, 354, 7818, 0x95de3da318189a25ull, 0xf60c914917ae3566ull, 0x73241e778a1b9176ull}},
        {"demo.m4a",
         44100,
         2,
         SampleDepth::s16,
         FileKind::wav,
         "alac",
         {3200, 365, 7818, 0xe6f4c463b0b575beull, 0x7b31b2084b8aa96aull, 0xc350326fca1d822bull}},
    };
    SoundTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Not skipped: the test packages install ffmpeg, and without it this way in goes unchecked.
        if (c.ffmpeg_codec) ASSERT_TRUE(ffmpeg_available()) << "the ffmpeg program is needed to make " << c.name;
        song_synth::SongPlan plan = song_synth::demo_song(40.0, c.rate, c.channels);
        // Overs, which the float read clips.
        plan.tones.push_back({20.0, 3.0, 60.0, 1.4, -1});
        std::string path = dir.file(c.name);
        if (c.ffmpeg_codec) {
            const std::string wav = dir.file("for-ffmpeg.wav");
            write_song(wav, plan, c.depth, c.kind);
            ASSERT_TRUE(ffmpeg_run("-i '" + wav + "' -c:a " + c.ffmpeg_codec + " '" + path + "'"));
        } else {
            write_song(path, plan, c.depth, c.kind);
        }
        const SongFigures got = figures_of_decode(path);
        EXPECT_EQ(got.entries, c.expected.entries);
        EXPECT_EQ(got.peaks, c.expected.peaks);
        EXPECT_EQ(got.terrain_points, c.expected.terrain_points);
        EXPECT_EQ(got.envelope_hash, c.expected.envelope_hash);
        EXPECT_EQ(got.terrain_hash, c.expected.terrain_hash);
        EXPECT_EQ(got.spectrum_hash, c.expected.spectrum_hash);
    }
}
