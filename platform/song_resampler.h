// song_resampler.h — band-limited resampling of one song to the output's rate, at a step (song
// frames per output frame) that follows the playback speed and may change from buffer to buffer.
// Output frame k after a restart at song position p sounds position p + k × step exactly: the
// filter is centred on the position it renders, and its look-ahead is read from the song in
// memory, so the resampler adds no delay to what is heard. Before the song's first frame and past
// its last it reads silence. It works on the channel map's width, folding the song as it reads.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/channel_map.h"

class DecodedSong;
struct SRC_STATE_tag;

class SongResampler {
public:
    // Throws PlatformError when the resampler cannot be made.
    SongResampler(const DecodedSong& song, ChannelMap map);
    ~SongResampler();
    SongResampler(const SongResampler&) = delete;
    SongResampler& operator=(const SongResampler&) = delete;

    // Whether a step lies in the range the filter takes: up to 250 output frames per song frame,
    // and up to 16 song frames per output frame.
    static bool handles(double step);

    // Starts afresh so that the next frame read sounds song position `position`, with the filter's
    // history filled from the song before it. step is the step about to be read at.
    void restart(double position, double step);
    // frames output frames of width() floats each, at a steady step from where the last read ended.
    void read(double step, float* out, int frames);

    const ChannelMap& map() const { return map_; }

private:
    static long supply(void* self, float** data);
    void set_step(double step);

    const DecodedSong& song_;
    ChannelMap map_;
    SRC_STATE_tag* state_ = nullptr;
    std::int64_t next_frame_ = 0;  // the song frame the next supply starts at
    double step_ = 0;              // the step the resampler is set to
    std::vector<float> supplied_;  // the last frames handed over; the resampler reads them in place
    std::vector<float> discarded_;
};
