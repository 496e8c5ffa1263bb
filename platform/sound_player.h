// sound_player.h — plays one decoded song: the audio thread's mixing step (tape-like speed by
// band-limited resampling, pause, seek, end) and the game thread's smooth clock. Both sides meet only in a
// few fields copied under a lock held for nanoseconds, so the game never waits on the audio.
// A seek or a resume moves the clock at once; the audio places the new sound where the clock
// will stand when it reaches the ear, so the game never waits for the output either.
// The time source and mix() can be driven by hand, which is how tests and headless sounds run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/channel_map.h"
#include "platform/decoded_song.h"
#include "platform/sound_clock.h"

class SongResampler;

class SoundPlayer {
public:
    using TimeSource = std::function<double()>;  // monotonic seconds
    static constexpr float min_speed = 0.05f;
    static constexpr float max_speed = 100.0f;

    // Throws PlatformError when the resampler cannot be set up.
    SoundPlayer(std::shared_ptr<const DecodedSong> song, TimeSource now, bool start_paused);
    ~SoundPlayer();
    // A player on a clock of its own that only advance_headless() moves; output as the song.
    static std::shared_ptr<SoundPlayer> make_headless(std::shared_ptr<const DecodedSong> song, bool start_paused);

    // The output's rate, channel count, and the delay from the start of a mix() to the ear.
    // Set before the first mix. Throws PlatformError when the resampler cannot be set up.
    void set_output(int rate, int channels, double latency_s);

    // Game thread. Once the song has finished it stays finished: seeks, pause and speed changes
    // are ignored and the position stays at the end.
    void set_paused(bool paused);
    bool is_paused() const;
    std::uint32_t position_ms() const;
    bool seek_ms(std::uint32_t ms);  // false past the end, which finishes the song, or once finished
    bool set_speed(float speed);     // false when the speed had to be brought into range, or once finished
    float speed() const;
    bool is_finished() const;
    std::uint32_t length_ms() const { return song_->play_length_ms(); }
    const DecodedSong& song() const { return *song_; }

    // For measuring the output's delay: the player's own time (seconds), and when the sound now
    // playing began to reach the ear, counted from the last seek, pause or resume; nothing while
    // the output is silent.
    double now() const { return now_(); }
    std::optional<double> sounding_since() const;
    std::uint64_t mix_count() const;  // mix() calls so far, to see that the output is running

    // Audio thread: fills frames × output-channel values, taken to start sounding at now() + latency.
    // Where a song frame lasts exactly one output frame (the song's rate at speed 1), the song's
    // own values pass through unchanged; at any other step they are resampled band-limited.
    void mix(std::int16_t* out, int frames);

    // Headless driving: moves the own clock by ms, mixing exactly the audio that time covers.
    void advance_headless(double ms);
    // Keeps everything mixed from now on, for tests that check what was played.
    void record_headless_output(bool on) { recording_ = on; }
    std::vector<std::int16_t> take_headless_output();

private:
    struct Commands {  // game thread → audio thread
        bool paused = true;
        float speed = 1.0f;
        std::uint64_t seek_generation = 0;  // a seek, a pause or a resume
        double seek_frame = 0;
        double seek_at = 0;  // real seconds at which it was asked for
    };
    struct Report {  // audio thread → game thread
        bool valid = false;
        std::uint64_t generation = 0;  // the seek that this report follows
        double heard_at = 0;           // real seconds at which anchor_frame sounds
        double heard_until = 0;        // real seconds at which the audio handed over so far ends
        double anchor_frame = 0;
        double frames_per_second = 0;  // song frames per real second; 0 while silent
        bool reached_end = false;
        double end_heard_at = 0;
        double sounding_since = 0;  // heard_at of the first buffer of this unbroken stretch
        std::uint64_t mixes = 0;
    };

    double frame_to_ms(double frame) const;
    void request_seek_frame(double frame, double now_s);  // caller holds lock_
    bool finished_locked(double now_s) const;             // caller holds lock_
    double read_clock(double now_s) const;
    void set_up_mixing();                                    // the channel map and resampler for the output
    int render(std::int16_t* out, int frames, double step);  // audio thread: the frames played before the end

    std::shared_ptr<const DecodedSong> song_;
    TimeSource now_;
    std::int64_t total_frames_;

    mutable std::mutex lock_;
    Commands commands_;
    Report report_;
    bool finished_by_seek_ = false;

    // Audio-thread state.
    int out_rate_ = 44100;
    int out_channels_ = 2;
    double latency_s_ = 0;
    ChannelMap map_{1, 1};
    std::unique_ptr<SongResampler> resampler_;
    std::vector<float> folded_;  // frames on their way from the song to the output, width() floats each
    bool resampling_ = false;    // the resampler is running in step with frame_
    double frame_ = 0;           // the song position of the next frame mixed
    std::uint64_t applied_generation_ = 0;
    bool reached_end_ = false;
    double end_heard_at_ = 0;
    double queue_free_at_ = 0;  // when the last buffer handed over will have played out
    bool was_playing_ = false;
    double sounding_since_ = 0;

    // Game-thread state: the clock advances in const reads.
    mutable SoundClock clock_;

    // Headless driving.
    std::shared_ptr<double> headless_now_;
    double headless_ms_ = 0;
    std::int64_t headless_frames_ = 0;
    bool recording_ = false;
    std::vector<std::int16_t> recorded_;
};
