// The envelope: blocks of one eightieth of a second's values per whole second, normalised levels,
// and peaks with the running average of the last five.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "analysis/envelope.h"
#include "support/analysis_fixtures.h"

using namespace analysis_fixtures;

namespace {

// A quiet, never silent pattern so that every block has some level.
std::int16_t ripple(std::int64_t frame, int channel) { return static_cast<std::int16_t>((frame * 7 + channel * 3) % 200 - 100); }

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

TEST(Envelope, SongUnderOneSecondIsCopiedButHasNoEntries)
{
    const auto values = make_values(30000, 2, ripple);
    build_from(values, 44100, 2);
    EXPECT_TRUE(envelope.empty());
    EXPECT_EQ(pcm_byte_count, 120000);
    EXPECT_EQ(pcm_values_per_second, 88200);
    ASSERT_NE(pcm_values, nullptr);
    EXPECT_NE(static_cast<const void*>(pcm_values), static_cast<const void*>(values.data()));
    EXPECT_EQ(std::memcmp(pcm_values, values.data(), 120000), 0);
}

TEST(Envelope, BlocksFollowTheClosingValueRule)
{
    // Mono 44.1 kHz: V = 44100, B = 551. The first block of a second takes values a … a + 551,
    // later ones take the B values after the previous closing value.
    std::vector<std::int16_t> values(44100 * 2, 0);
    values[551] = 1000;         // the first block's own closing value
    values[552] = -900;         // first value of the second block
    values[1102] = 800;         // closes the second block, so the third block does not see it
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
    build_envelope_from(format, values.data(), 2000);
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
    build_envelope_from(s16_format(44100 * 5, 44100, 1), values.data(), 5000,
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
    // 3 h 30 min of 44.1 kHz stereo: 2.22 GB, more bytes than a signed 32-bit count holds.
    const std::int64_t frames = 44100LL * 12600;
    const std::int64_t bytes = frames * 4;
    std::unique_ptr<std::int16_t, decltype(&std::free)> song(
        static_cast<std::int16_t*>(std::calloc(static_cast<std::size_t>(bytes / 2), 2)), &std::free);
    ASSERT_NE(song, nullptr);
    const std::int64_t last_second = 12599LL * 88200;
    song.get()[last_second + 5000] = 20000;
    build_envelope_from(s16_format(frames, 44100, 2), song.get(), 12600000, bytes);
    EXPECT_EQ(pcm_byte_count, bytes);
    ASSERT_EQ(envelope.size(), 12600u * 80);
    EXPECT_EQ(envelope[12599 * 80 + 4].level, 1.0f);  // value 5000 of the second lies in its 5th block
    EXPECT_EQ(pcm_values[last_second + 5000], 20000);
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
