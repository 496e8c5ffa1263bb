// channel_map.cpp — mono goes to every speaker, many channels are averaged into one, extra song
// channels fold in at half level, and speakers beyond the song's channels stay silent.
#include "platform/channel_map.h"

#include <algorithm>
#include <cmath>

ChannelMap::ChannelMap(int song_channels, int out_channels)
    : song_(std::max(1, song_channels)), out_(std::max(1, out_channels)), width_(std::min(song_, out_))
{}

void ChannelMap::fold(const std::int16_t* song_frames, int count, float* folded) const
{
    const std::int16_t* s = song_frames;
    float* f = folded;
    if (song_ <= out_) {
        // Nothing to fold: every song channel keeps its own way.
        for (int i = 0; i < count * song_; ++i) f[i] = static_cast<float>(s[i]);
    } else if (out_ == 1) {
        for (int i = 0; i < count; ++i, s += song_) {
            float v = 0;
            for (int sc = 0; sc < song_; ++sc) v += static_cast<float>(s[sc]);
            f[i] = v / static_cast<float>(song_);
        }
    } else {
        // More song channels than speakers: the extra ones join the speakers at half level.
        for (int i = 0; i < count; ++i, s += song_, f += out_)
            for (int oc = 0; oc < out_; ++oc) {
                float v = static_cast<float>(s[oc]);
                for (int sc = out_ + oc; sc < song_; sc += out_) v += 0.5f * static_cast<float>(s[sc]);
                f[oc] = v;
            }
    }
}

void ChannelMap::spread(const float* folded, std::int16_t* out_frame) const
{
    auto to_sample = [](float v) { return static_cast<std::int16_t>(std::lrint(std::clamp(v, -32768.0f, 32767.0f))); };
    if (width_ == 1) {
        const std::int16_t v = to_sample(folded[0]);
        for (int oc = 0; oc < out_; ++oc) out_frame[oc] = v;
    } else {
        for (int oc = 0; oc < out_; ++oc) out_frame[oc] = oc < width_ ? to_sample(folded[oc]) : 0;
    }
}
