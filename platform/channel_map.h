// channel_map.h — how a song's channels reach the speakers. A song with more channels than the
// output is folded down first, one with fewer is spread out last, so whatever lies between (the
// resampler) works on the fewer of the two counts, its width. Both steps are linear, so folding
// before and spreading after give what mapping each resampled song channel would.
#pragma once
#include <cstdint>

class ChannelMap {
public:
    ChannelMap(int song_channels, int out_channels);

    int song_channels() const { return song_; }
    int out_channels() const { return out_; }
    int width() const { return width_; }  // channels carried between fold and spread

    // count song frames (song_channels() values each) to count × width() floats.
    void fold(const std::int16_t* song_frames, int count, float* folded) const;
    // One frame of width() floats to out_channels() values, rounded and kept in range.
    void spread(const float* folded, std::int16_t* out_frame) const;

private:
    int song_;
    int out_;
    int width_;
};
