#include "analysis/envelope.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

#include "platform/sound_engine.h"

namespace {
// The share of the decoded block behind pcm_values; replaced only if the envelope is built again.
std::shared_ptr<const void> pcm_block;

int magnitude_of(int value) { return value < 0 ? -value : value; }

// Eight 16-bit values side by side, so the block's highest and lowest values are found eight at a time.
typedef std::int16_t Lanes __attribute__((vector_size(16)));
constexpr int lane_count = 8;

// The signed sample of greatest magnitude in [first, end); of equal magnitudes the earliest, 0 if none.
// The greatest magnitude is that of the block's highest or lowest value; the first value of that
// magnitude, whatever its sign, is then found from the start.
int loudest_sample(const std::int16_t* first, const std::int16_t* end)
{
    const std::int16_t* v = first;
    int highest = INT16_MIN, lowest = INT16_MAX;
    if (end - v >= lane_count) {
        Lanes high, low;
        std::memcpy(&high, v, sizeof high);
        low = high;
        for (v += lane_count; end - v >= lane_count; v += lane_count) {
            Lanes x;
            std::memcpy(&x, v, sizeof x);
            high = high > x ? high : x;
            low = low < x ? low : x;
        }
        for (int i = 0; i < lane_count; ++i) {
            highest = std::max<int>(highest, high[i]);
            lowest = std::min<int>(lowest, low[i]);
        }
    }
    for (; v != end; ++v) {
        highest = std::max<int>(highest, *v);
        lowest = std::min<int>(lowest, *v);
    }
    const int greatest = first == end ? 0 : std::max(magnitude_of(highest), magnitude_of(lowest));
    if (greatest == 0) return 0;
    // Skipped eight at a time up to the first group holding a value of that magnitude. 32768 becomes
    // -32768 in 16 bits, which is the one value of that magnitude.
    const Lanes plus = Lanes{} + static_cast<std::int16_t>(greatest);
    const Lanes minus = Lanes{} + static_cast<std::int16_t>(-greatest);
    for (v = first; end - v >= lane_count; v += lane_count) {
        Lanes x;
        std::memcpy(&x, v, sizeof x);
        const Lanes hit = (x == plus) | (x == minus);
        std::uint64_t halves[2];
        std::memcpy(halves, &hit, sizeof halves);
        if (halves[0] | halves[1]) break;
    }
    for (; v != end; ++v)
        if (*v == greatest || *v == -greatest) return *v;
    return 0;
}
}  // namespace

const std::int16_t* pcm_values = nullptr;
std::int64_t pcm_byte_count = 0;
std::int32_t pcm_values_per_second = 0;
std::vector<EnvelopeEntry> envelope;

void build_envelope_from(const AudioStreamFormat& format, std::shared_ptr<const void> samples,
                         std::uint32_t play_length_ms, std::int64_t sample_bytes)
{
    envelope.clear();

    // Whatever the format, the block is read as 16-bit values; an 8-bit song's bytes pair up.
    const std::int64_t sample_size = format.sample_format == SampleFormat::u8 ? 1 : 2;
    std::int64_t byte_count =
        sample_size * static_cast<std::int64_t>(format.frame_count) * static_cast<std::int64_t>(format.channel_count);
    if (byte_count < 0 || samples == nullptr) byte_count = 0;
    if (sample_bytes >= 0) byte_count = std::min(byte_count, sample_bytes);
    std::int64_t values_per_second = sample_size * static_cast<std::int64_t>(format.sample_rate) *
                                     static_cast<std::int64_t>(format.channel_count) / 2;
    if (values_per_second < 0 || values_per_second > INT32_MAX) values_per_second = 0;

    pcm_byte_count = byte_count;
    pcm_values_per_second = static_cast<std::int32_t>(values_per_second);
    // Only whole values count: an odd trailing byte is never read.
    const std::int64_t value_count = byte_count / 2;
    // Read in place: the decoded block is never written again, so a share of it is as good as a copy.
    pcm_block = std::move(samples);
    pcm_values = static_cast<const std::int16_t*>(pcm_block.get());

    const std::int64_t V = values_per_second;
    const std::int64_t B = V / 80;
    // Only whole seconds that lie inside the block are scanned, whatever length the source reports.
    std::int64_t seconds = play_length_ms / 1000;
    seconds = V > 0 ? std::min(seconds, value_count / V) : 0;

    const std::int16_t* value = pcm_values;
    const float V_float = static_cast<float>(V);
    int loudest_of_song = 0;
    envelope.reserve(static_cast<std::size_t>(seconds * (B > 0 ? (V - 1) / B : V)));
    // Walked block by block rather than value by value: the same blocks, the same loudest samples.
    // The first block of a second takes the B + 1 values a … a + B; each later one the values after
    // the previous closing value up to and including its own.
    const std::int64_t step = std::max<std::int64_t>(B, 1);
    for (std::int64_t k = 0; k < seconds; ++k) {
        const std::int64_t a = k * V;
        const std::int64_t last = a + V - 1;
        std::int64_t from = a;
        for (std::int64_t close = a + B; close <= last; close += step) {
            const int loudest = loudest_sample(value + from, value + close + 1);
            EnvelopeEntry entry;
            entry.time = static_cast<float>(close) / V_float;
            entry.level = static_cast<float>(loudest);
            envelope.push_back(entry);
            loudest_of_song = std::max(loudest_of_song, magnitude_of(loudest));
            from = close + 1;
        }
        // What is left after the second's last closing value never reaches an entry.
    }

    // A silent song keeps its zero levels rather than being divided by zero.
    if (loudest_of_song > 0) {
        const float M = static_cast<float>(loudest_of_song);
        for (EnvelopeEntry& entry : envelope) entry.level = entry.level / M;
    }

    mark_peaks(envelope);
}

void mark_peaks(std::vector<EnvelopeEntry>& entries)
{
    const std::size_t n = entries.size();
    if (n < 5) return;
    int count = 0;
    float avg = 0.0f;
    std::deque<float> recent;
    for (std::size_t i = 2; i + 3 <= n; ++i) {
        const float v = std::fabs(entries[i].level);
        // A neighbour of equal magnitude, whatever its sign, rules the peak out.
        if (!(v > std::fabs(entries[i - 2].level) && v > std::fabs(entries[i - 1].level) &&
              v > std::fabs(entries[i + 1].level) && v > std::fabs(entries[i + 2].level)))
            continue;
        entries[i].is_peak = true;
        // Updated step by step, not recomputed from the list: the terrain depends on these roundings.
        if (count >= 5) {
            const float oldest = recent.front();
            avg = (count * avg - oldest) / (count - 1);
            recent.pop_front();
            count = count - 1;
        }
        avg = (count * avg + v) / (count + 1);
        recent.push_back(v);
        count = count + 1;
        entries[i].peak_average = avg;
    }
}

void build_envelope(SoundSource& source)
{
    const AudioStreamFormat format = source.get_audio_format();
    const std::int64_t sample_bytes = source.get_sample_data_bytes();
    build_envelope_from(format, source.get_shared_sample_data(), source.get_play_length(), sample_bytes);
}
