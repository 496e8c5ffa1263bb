// sound_player.cpp — mixing on the audio thread, commands and the clock on the game thread.
#include "platform/sound_player.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/song_resampler.h"

namespace {

// Output frames carried through the resampler and the channel map at a time.
constexpr int chunk_frames = 1024;
// Output frames over which the tape glides back onto a whole song frame, at least.
constexpr int glide_frames = 512;

bool is_whole(double frame) { return std::abs(frame - std::round(frame)) < 1e-6; }

}  // namespace

SoundPlayer::SoundPlayer(std::shared_ptr<const DecodedSong> song, TimeSource clock, bool start_paused)
    : song_(std::move(song)), now_(std::move(clock)), total_frames_(song_->frame_count())
{
    commands_.paused = start_paused;
    if (song_->sample_rate > 0) out_rate_ = song_->sample_rate;
    if (song_->channel_count > 0) out_channels_ = song_->channel_count;
    set_up_mixing();
    const double now = now_();
    request_seek_frame(0, now);
    clock_.place(0, now);
}

SoundPlayer::~SoundPlayer() = default;

std::shared_ptr<SoundPlayer> SoundPlayer::make_headless(std::shared_ptr<const DecodedSong> song, bool start_paused)
{
    auto now = std::make_shared<double>(0.0);
    auto player = std::make_shared<SoundPlayer>(
        std::move(song), [now] { return *now; }, start_paused);
    player->headless_now_ = now;
    player->set_output(player->out_rate_, player->out_channels_, 0.0);
    return player;
}

void SoundPlayer::set_output(int rate, int channels, double latency_s)
{
    out_rate_ = std::max(1, rate);
    out_channels_ = std::max(1, channels);
    latency_s_ = std::max(0.0, latency_s);
    set_up_mixing();
}

void SoundPlayer::set_up_mixing()
{
    const ChannelMap map(song_->channel_count, out_channels_);
    if (resampler_ && map.out_channels() == map_.out_channels()) return;  // the same way to the speakers
    resampler_ = std::make_unique<SongResampler>(*song_, map);
    map_ = map;
    resampling_ = false;
    // A chunk, and two more frames for interpolating by hand.
    folded_.assign(static_cast<std::size_t>((chunk_frames + 2) * map_.width()), 0.0f);
}

double SoundPlayer::frame_to_ms(double frame) const
{
    return song_->sample_rate > 0 ? frame * 1000.0 / song_->sample_rate : 0.0;
}

void SoundPlayer::request_seek_frame(double frame, double now_s)
{
    commands_.seek_frame = frame;
    commands_.seek_at = now_s;
    ++commands_.seek_generation;
}

bool SoundPlayer::finished_locked(double now_s) const
{
    return finished_by_seek_ || (report_.valid && report_.generation == commands_.seek_generation &&
                                 report_.reached_end && now_s >= report_.end_heard_at);
}

double SoundPlayer::read_clock(double now_s) const
{
    Report r;
    Commands c;
    bool finished;
    {
        std::lock_guard<std::mutex> guard(lock_);
        r = report_;
        c = commands_;
        finished = finished_locked(now_s);
    }
    const double length = frame_to_ms(static_cast<double>(total_frames_));
    if (finished) return length;
    const bool current = r.valid && r.generation == c.seek_generation;
    const double rate = c.paused ? 0.0 : static_cast<double>(c.speed) * 1000.0;
    if (c.paused || !current) return std::min(clock_.read(now_s, std::nullopt, rate), length);
    // Nothing sounds past the audio handed over: when the process was stopped, the sound stopped
    // with it, and the song goes on from there.
    const double heard_frame = r.anchor_frame + (std::min(now_s, r.heard_until) - r.heard_at) * r.frames_per_second;
    const double heard = frame_to_ms(std::clamp(heard_frame, 0.0, static_cast<double>(total_frames_)));
    return std::min(clock_.read(now_s, heard, rate), length);
}

void SoundPlayer::set_paused(bool paused)
{
    const double now = now_();
    if (paused) {
        const double at = read_clock(now);
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (commands_.paused || finished_locked(now)) return;
            commands_.paused = true;
            // The audio ran ahead of the ear by the output latency: go back to what was heard, so
            // the song resumes where it stood still.
            request_seek_frame(at * song_->sample_rate / 1000.0, now);
        }
        clock_.place(at, now);
    } else {
        const double at = clock_.value();
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (!commands_.paused || finished_locked(now)) return;
            commands_.paused = false;
            // Taken up like a seek, from this moment: the clock runs on at once.
            request_seek_frame(at * song_->sample_rate / 1000.0, now);
        }
        clock_.place(at, now);
    }
}

bool SoundPlayer::is_paused() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return commands_.paused;
}

std::uint32_t SoundPlayer::position_ms() const
{
    const double ms = read_clock(now_());
    if (!(ms > 0)) return 0;
    return ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(ms);
}

bool SoundPlayer::seek_ms(std::uint32_t ms)
{
    const double now = now_();
    const double frame = static_cast<double>(ms) * song_->sample_rate / 1000.0;
    const bool past_end = frame >= static_cast<double>(total_frames_);
    {
        std::lock_guard<std::mutex> guard(lock_);
        // A song that has ended stays ended: the final screen stands over a still world.
        if (finished_locked(now)) return false;
        finished_by_seek_ = past_end;
        request_seek_frame(past_end ? static_cast<double>(total_frames_) : frame, now);
    }
    clock_.place(past_end ? frame_to_ms(static_cast<double>(total_frames_)) : ms, now);
    return !past_end;
}

bool SoundPlayer::set_speed(float speed)
{
    float kept = speed;
    if (!(kept >= min_speed)) kept = min_speed;  // also catches NaN
    if (kept > max_speed) kept = max_speed;
    const double now = now_();
    // Brings the clock up to this moment at the old speed; it runs at the new one from here.
    read_clock(now);
    std::lock_guard<std::mutex> guard(lock_);
    if (finished_locked(now)) return false;
    commands_.speed = kept;
    return kept == speed;
}

float SoundPlayer::speed() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return commands_.speed;
}

bool SoundPlayer::is_finished() const
{
    const double now = now_();
    std::lock_guard<std::mutex> guard(lock_);
    return finished_locked(now);
}

void SoundPlayer::mix(std::int16_t* out, int frames)
{
    const double t = now_();
    Commands c;
    {
        std::lock_guard<std::mutex> guard(lock_);
        c = commands_;
    }
    const double total = static_cast<double>(total_frames_);
    // A buffer cannot sound before the one handed over before it has played out: outputs that ask
    // for several buffers at once queue them. Never more than one buffer behind the plain
    // estimate, so a device clock that runs fast cannot drag the estimate away.
    const double plain = t + latency_s_;
    const double buffer_s = static_cast<double>(frames) / out_rate_;
    const double heard_at = std::clamp(queue_free_at_, plain, plain + buffer_s);
    queue_free_at_ = heard_at + buffer_s;

    if (c.seek_generation != applied_generation_) {
        applied_generation_ = c.seek_generation;
        was_playing_ = false;
        // The game clock has run on from the moment of the seek or resume; this buffer reaches
        // the ear only at heard_at, so the tape starts where the clock will stand then.
        const double song_frames_per_s = static_cast<double>(c.speed) * song_->sample_rate;
        const double lead = c.paused ? 0.0 : std::max(0.0, heard_at - c.seek_at) * song_frames_per_s;
        frame_ = std::clamp(c.seek_frame + lead, 0.0, total);
        resampling_ = false;  // the tape jumps: the filter's history is another part of the song
        reached_end_ = frame_ >= total;
        end_heard_at_ = c.paused || song_frames_per_s <= 0
                            ? t
                            : c.seek_at + std::max(0.0, total - c.seek_frame) / song_frames_per_s;
    }

    const double start_frame = frame_;
    const int out_ch = out_channels_;
    const bool playing = !c.paused && !reached_end_;
    if (playing && !was_playing_) sounding_since_ = heard_at;
    was_playing_ = playing;
    int i = 0;
    if (playing) {
        i = render(out, frames, static_cast<double>(c.speed) * song_->sample_rate / out_rate_);
        if (frame_ >= total) {
            frame_ = total;
            reached_end_ = true;
            end_heard_at_ = heard_at + static_cast<double>(i) / out_rate_;
        }
    }
    std::fill(out + static_cast<std::int64_t>(i) * out_ch, out + static_cast<std::int64_t>(frames) * out_ch,
              std::int16_t{0});

    std::lock_guard<std::mutex> guard(lock_);
    report_.valid = true;
    report_.generation = applied_generation_;
    report_.heard_at = heard_at;
    report_.heard_until = queue_free_at_;
    report_.anchor_frame = start_frame;
    report_.frames_per_second = playing ? static_cast<double>(c.speed) * song_->sample_rate : 0.0;
    report_.reached_end = reached_end_;
    report_.end_heard_at = end_heard_at_;
    report_.sounding_since = sounding_since_;
    ++report_.mixes;
}

int SoundPlayer::render(std::int16_t* out, int frames, double step)
{
    const double total = static_cast<double>(total_frames_);
    const int width = map_.width();
    const int out_ch = out_channels_;
    float* folded = folded_.data();
    int i = 0;
    while (i < frames && frame_ < total) {
        const int room = std::min(frames - i, chunk_frames);
        int n = 0;
        if (step == 1.0 && (!resampling_ || is_whole(frame_))) {
            // One song frame per output frame: the song's own values. A seek may have landed
            // between two frames; the nearest one starts.
            resampling_ = false;
            frame_ = std::round(frame_);
            const auto first = static_cast<std::int64_t>(frame_);
            n = static_cast<int>(std::min<std::int64_t>(room, total_frames_ - first));
            if (n <= 0) break;
            map_.fold(song_->samples.data() + first * map_.song_channels(), n, folded);
            frame_ += n;
        } else if (SongResampler::handles(step)) {
            double s = step;
            // Back at one song frame per output frame but between two frames: glide onto a whole
            // frame, half a frame over a buffer at most, a pitch change too small to hear.
            if (step == 1.0) {
                const double over = std::max(frames - i, glide_frames);
                s = (std::round(frame_ + over) - frame_) / over;
            }
            if (!resampling_) {
                resampler_->restart(frame_, s);
                resampling_ = true;
            }
            double f = frame_;
            while (n < room && f < total) {
                f += s;
                ++n;
            }
            resampler_->read(s, folded, n);
            frame_ = f;
        } else {
            // A step the filter does not take (a speed far past any the game sets, or a song
            // hundreds of times slower than the output): linear interpolation between the two
            // song frames around the tape position.
            resampling_ = false;
            float* two = folded_.data() + chunk_frames * width;
            for (; n < room && frame_ < total; ++n, frame_ += step) {
                const auto index = static_cast<std::int64_t>(frame_);
                const float frac = static_cast<float>(frame_ - static_cast<double>(index));
                const std::int64_t next = std::min<std::int64_t>(index + 1, total_frames_ - 1);
                map_.fold(song_->samples.data() + index * map_.song_channels(), 1, two);
                map_.fold(song_->samples.data() + next * map_.song_channels(), 1, two + width);
                for (int w = 0; w < width; ++w) folded[n * width + w] = two[w] + (two[width + w] - two[w]) * frac;
            }
        }
        if (n == 0) break;
        for (int k = 0; k < n; ++k) map_.spread(folded + k * width, out + static_cast<std::int64_t>(i + k) * out_ch);
        i += n;
    }
    return i;
}

std::uint64_t SoundPlayer::mix_count() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return report_.mixes;
}

std::optional<double> SoundPlayer::sounding_since() const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!report_.valid || report_.generation != commands_.seek_generation || report_.frames_per_second <= 0)
        return std::nullopt;
    return report_.sounding_since;
}

void SoundPlayer::advance_headless(double ms)
{
    if (!headless_now_ || !(ms > 0)) return;
    headless_ms_ += ms;
    const std::int64_t target = static_cast<std::int64_t>(std::floor(headless_ms_ * out_rate_ / 1000.0 + 1e-9));
    constexpr int block = 512;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(block) * out_channels_);
    while (headless_frames_ < target) {
        const int n = static_cast<int>(std::min<std::int64_t>(block, target - headless_frames_));
        *headless_now_ = static_cast<double>(headless_frames_) / out_rate_;
        mix(buffer.data(), n);
        if (recording_) recorded_.insert(recorded_.end(), buffer.begin(), buffer.begin() + n * out_channels_);
        headless_frames_ += n;
    }
    *headless_now_ = headless_ms_ / 1000.0;
}

std::vector<std::int16_t> SoundPlayer::take_headless_output()
{
    std::vector<std::int16_t> out;
    out.swap(recorded_);
    return out;
}
