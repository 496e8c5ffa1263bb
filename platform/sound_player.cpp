// sound_player.cpp — mixing on the audio thread, commands and the clock on the game thread.
#include "platform/sound_player.h"

#include <algorithm>
#include <cmath>
#include <optional>

SoundPlayer::SoundPlayer(std::shared_ptr<const DecodedSong> song, TimeSource clock, bool start_paused)
    : song_(std::move(song)), now_(std::move(clock)), total_frames_(song_->frame_count())
{
    commands_.paused = start_paused;
    if (song_->sample_rate > 0) out_rate_ = song_->sample_rate;
    if (song_->channel_count > 0) out_channels_ = song_->channel_count;
    const double now = now_();
    request_seek_frame(0, now);
    clock_.place(0, now);
}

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
    const double heard_frame = r.anchor_frame + (now_s - r.heard_at) * r.frames_per_second;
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
        const int song_ch = song_->channel_count;
        const std::int16_t* s = song_->samples.data();
        const double step = static_cast<double>(c.speed) * song_->sample_rate / out_rate_;
        for (; i < frames; ++i) {
            if (frame_ >= total) break;
            // Linear interpolation between the two song frames around the tape position.
            const std::int64_t index = static_cast<std::int64_t>(frame_);
            const float frac = static_cast<float>(frame_ - static_cast<double>(index));
            const std::int64_t next = std::min<std::int64_t>(index + 1, total_frames_ - 1);
            const std::int16_t* a = s + index * song_ch;
            const std::int16_t* b = s + next * song_ch;
            auto value = [&](int ch) { return static_cast<float>(a[ch]) + (b[ch] - a[ch]) * frac; };
            std::int16_t* o = out + static_cast<std::int64_t>(i) * out_ch;
            for (int oc = 0; oc < out_ch; ++oc) {
                float v;
                if (song_ch == out_ch)
                    v = value(oc);
                else if (song_ch == 1)
                    v = value(0);
                else if (out_ch == 1) {
                    v = 0;
                    for (int sc = 0; sc < song_ch; ++sc) v += value(sc);
                    v /= static_cast<float>(song_ch);
                } else if (out_ch > song_ch)
                    v = oc < song_ch ? value(oc) : 0.0f;
                else {
                    // More song channels than speakers: fold the extra ones in at half level.
                    v = value(oc);
                    for (int sc = out_ch + oc; sc < song_ch; sc += out_ch) v += 0.5f * value(sc);
                }
                o[oc] = static_cast<std::int16_t>(std::lrint(std::clamp(v, -32768.0f, 32767.0f)));
            }
            frame_ += step;
        }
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
    report_.anchor_frame = start_frame;
    report_.frames_per_second = playing ? static_cast<double>(c.speed) * song_->sample_rate : 0.0;
    report_.reached_end = reached_end_;
    report_.end_heard_at = end_heard_at_;
    report_.sounding_since = sounding_since_;
    ++report_.mixes;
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
