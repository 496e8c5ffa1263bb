// song_resampler.cpp — libsamplerate's medium sinc filter, fed by a callback that reads and folds
// the song. Its ratio is set before every read, so it never glides on its own between two ratios:
// the position of every output frame stays the plain sum of the steps.
#include "platform/song_resampler.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/decoded_song.h"
#include "platform/platform_error.h"

namespace {

// Below 0.5 dB of loss up to 90 % of the song's band, spurs 110 dB down, and a third of the best
// filter's cost; the fastest one loses 0.5 dB at 75 % of the band.
constexpr int converter = SRC_SINC_MEDIUM_QUALITY;
// The medium filter reaches about 46 input frames either side of the position it renders at
// steps up to 1, and proportionally more at larger steps.
constexpr double filter_reach = 64;
// Frames handed over per supply.
constexpr int supply_frames = 256;
// The most output frames per song frame taken; the library's limit is 256, and the history is
// filled at a step just off the coming one.
constexpr double max_upward = 250;
// The most song frames per output frame taken: the filter widens with the step, and so does its
// cost, 16 times that of speed 1 here. Past it (above speed 17 for a 44.1 kHz song on a 48 kHz
// output) the player interpolates.
constexpr double max_step = 16;
// Output frames rendered at a time while the filter's history fills.
constexpr int discard_frames = 1024;

}  // namespace

SongResampler::SongResampler(const DecodedSong& song, ChannelMap map)
    : song_(song),
      map_(map),
      supplied_(static_cast<std::size_t>(supply_frames * map.width())),
      discarded_(static_cast<std::size_t>(discard_frames * map.width()))
{
    int error = 0;
    state_ = src_callback_new(&SongResampler::supply, converter, map_.width(), &error, this);
    if (!state_) throw PlatformError(std::string("cannot set up the resampler: ") + src_strerror(error));
}

SongResampler::~SongResampler() { src_delete(state_); }

bool SongResampler::handles(double step) { return step >= 1.0 / max_upward && step <= max_step; }

void SongResampler::set_step(double step)
{
    if (step == step_) return;
    step_ = step;
    src_set_ratio(state_, 1.0 / step);
}

void SongResampler::restart(double position, double step)
{
    src_reset(state_);
    step_ = 0;
    // The first frame rendered after a reset is centred on the first frame supplied, so feeding
    // starts one filter's reach before the position: those frames are rendered and dropped, at a
    // step just off the coming one that lands exactly on the position.
    const std::int64_t first = static_cast<std::int64_t>(std::floor(position)) -
                               static_cast<std::int64_t>(std::ceil(filter_reach * std::max(1.0, step)));
    next_frame_ = first;
    const double lead = position - static_cast<double>(first);
    const std::int64_t drop = std::max<std::int64_t>(1, std::llround(lead / step));
    set_step(lead / static_cast<double>(drop));
    for (std::int64_t left = drop; left > 0;) {
        const long n = static_cast<long>(std::min<std::int64_t>(left, discard_frames));
        src_callback_read(state_, 1.0 / step_, n, discarded_.data());
        left -= n;
    }
    set_step(step);
}

void SongResampler::read(double step, float* out, int frames)
{
    set_step(step);
    const long made = frames > 0 ? src_callback_read(state_, 1.0 / step_, frames, out) : 0;
    // The song supply never runs dry, so this is only for a resampler in error: silence.
    if (made < frames)
        std::fill(out + std::max(0L, made) * map_.width(), out + static_cast<long>(frames) * map_.width(), 0.0f);
}

long SongResampler::supply(void* self, float** data)
{
    auto* r = static_cast<SongResampler*>(self);
    const int width = r->map_.width();
    const std::int64_t total = r->song_.frame_count();
    const std::int64_t first = r->next_frame_;
    float* out = r->supplied_.data();
    // Silence before the song and after it; the song's own frames, folded, in between.
    const std::int64_t from = std::clamp<std::int64_t>(first, 0, total);
    const std::int64_t to = std::clamp<std::int64_t>(first + supply_frames, 0, total);
    const std::int64_t lead = std::min<std::int64_t>(supply_frames, std::max<std::int64_t>(0, from - first));
    std::fill(out, out + lead * width, 0.0f);
    if (to > from)
        r->map_.fold(r->song_.samples.data() + from * r->map_.song_channels(), static_cast<int>(to - from),
                     out + lead * width);
    const std::int64_t played = lead + std::max<std::int64_t>(0, to - from);
    std::fill(out + played * width, out + static_cast<std::int64_t>(supply_frames) * width, 0.0f);
    r->next_frame_ += supply_frames;
    *data = out;
    return supply_frames;
}
