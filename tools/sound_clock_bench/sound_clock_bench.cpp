// sound_clock_bench — plays synthesised songs through the real audio output and reads the play
// position at a 60 Hz frame cadence, as the game loop does, through steady play, seeks of ±10 s,
// pause and resume, speed changes 1 → 0.5 → 1, and a stall of the whole process (SIGSTOP for 6 s,
// then SIGCONT, sent by the bench's own parent process). It counts the frame-to-frame steps that
// stay within 10 % of the frame's real interval × the speed (a seek's own jump left out, the
// frames spent paused, and the frame that spans the stall, whose step is printed on its own), and
// measures how soon a resumed 8000 Hz song reaches the ear.
//   sound_clock_bench [SONG]
// Without SONG a 40-second demo song is synthesised. The last line is the summary:
//   clock: steady K/N, after seek K/N, after resume K/N, after speed change K/N, after a stall K/N
//   steps within 10%; a 6 s stall moved it on M ms; resumed 8000 Hz song heard after M ms
// The intervals are measured, not assumed: a reader that wakes late is not the clock's fault.
// Positions are whole milliseconds, so a step may also lose or gain 1 ms to truncation.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/decode_song.h"
#include "platform/platform_error.h"
#include "platform/sound_engine.h"
#include "platform/sound_player.h"
#include "tools/song_synth/song_synth.h"

namespace {

using steady = std::chrono::steady_clock;

// An output can take a while to get going (PulseAudio on a null sink holds its first buffers
// for up to two seconds); the game opens it long before the song starts, so the measures start
// once it asks for buffers in a steady rhythm: a few more after the first half second.
void wait_for_the_output(const SoundPlayer& player)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::uint64_t target = player.mix_count() + 10;
    const auto deadline = steady::now() + std::chrono::seconds(10);
    while (player.mix_count() < target) {
        if (steady::now() > deadline) throw PlatformError("the audio output never got going");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Steps within 10 % of what the frame should have moved, out of all counted.
struct Tally {
    int within = 0;
    int all = 0;
    double worst_ratio_low = 1, worst_ratio_high = 1;
    void add(double step_ms, double expected_ms)
    {
        ++all;
        if (step_ms >= expected_ms * 0.9 - 1 && step_ms <= expected_ms * 1.1 + 1) ++within;
        const double ratio = expected_ms > 0 ? step_ms / expected_ms : 0;
        worst_ratio_low = std::min(worst_ratio_low, ratio);
        worst_ratio_high = std::max(worst_ratio_high, ratio);
    }
};

// Reads the position once per 1/60 s, like the game loop, and reports each frame's step.
class FrameReader {
public:
    explicit FrameReader(Sound& sound) : sound_(sound), next_(steady::now()) { read(); }
    // Waits for the next frame, reads, and adds the step to the tally when there is one. A frame
    // that spans a stall (a second or more) is not tallied; its step is kept as the stall's.
    void frame(Tally* tally)
    {
        const double before = position_;
        const steady::time_point at_before = read_at_;
        next_ += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next_);
        read();
        const double interval_ms = std::chrono::duration<double, std::milli>(read_at_ - at_before).count();
        if (interval_ms > 1000) {
            // Like the game loop, the reader does not make up the frames it missed.
            next_ = read_at_;
            stall_step_ms_ = position_ - before;
        } else if (tally) {
            tally->add(position_ - before, interval_ms * speed_);
        }
        speed_ = sound_.get_playback_speed();
    }
    std::optional<double> stall_step_ms() const { return stall_step_ms_; }
    void frames(int count, Tally* tally)
    {
        for (int i = 0; i < count; ++i) frame(tally);
    }
    double position() const { return position_; }
    void speed_changed() { speed_ = sound_.get_playback_speed(); }

private:
    void read()
    {
        read_at_ = steady::now();
        position_ = sound_.get_play_position();
    }
    Sound& sound_;
    steady::time_point next_;
    steady::time_point read_at_;
    double position_ = 0;
    double speed_ = 1;
    std::optional<double> stall_step_ms_;
};

void print_tally(const char* name, const Tally& t)
{
    std::printf("%-20s %d/%d steps within 10%%, step / expected from %.3f to %.3f\n", name, t.within, t.all,
                t.worst_ratio_low, t.worst_ratio_high);
}

// The worst delay, over a few resumes, from resuming the song to its sound reaching the ear.
double resume_delay_ms(const std::string& path)
{
    SoundEngine engine;
    Sound* sound = engine.play_2d(path, false, true, true, StreamMode::auto_detect, false);
    SoundPlayer& player = sound->player();
    wait_for_the_output(player);
    double worst = 0;
    for (int i = 0; i < 6; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(90 + 7 * i));  // resume at no fixed phase
        const double resumed_at = player.now();
        sound->set_is_paused(false);
        const auto deadline = steady::now() + std::chrono::seconds(3);
        std::optional<double> heard;
        while (!(heard = player.sounding_since()) && steady::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!heard) throw PlatformError("the resumed 8000 Hz song was never played");
        worst = std::max(worst, (*heard - resumed_at) * 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        sound->set_is_paused(true);
    }
    return worst;
}

// What a stall of the whole process does to the clock: a child process plays the song and reads
// it frame by frame while this one stops it (SIGSTOP) for stall_s and continues it (SIGCONT). The
// stopped process is a child, so that a shell's job control never sees it stop.
struct StallResult {
    int within = 0;
    int all = 0;
    double moved_ms = -1;  // the step of the frame that spans the stall
};

StallResult stall_case(const std::string& path, double stall_s)
{
    int ready[2], result[2];
    if (pipe(ready) != 0 || pipe(result) != 0) throw PlatformError("cannot make pipes for the stall");
    const pid_t child = fork();
    if (child < 0) throw PlatformError("cannot fork for the stall");
    if (child == 0) {
        StallResult r;
        try {
            SoundEngine engine;
            Sound* sound = engine.play_2d(path, false, true, true, StreamMode::auto_detect, false);
            wait_for_the_output(sound->player());
            sound->set_is_paused(false);
            FrameReader reader(*sound);
            reader.frames(60, nullptr);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(1);
            // Stopped somewhere in here; the frames after the stall are tallied.
            Tally after;
            const auto give_up = steady::now() + std::chrono::duration<double>(stall_s + 10);
            while (!reader.stall_step_ms() && steady::now() < give_up) reader.frame(nullptr);
            reader.frames(120, &after);
            r.within = after.within;
            r.all = after.all;
            r.moved_ms = reader.stall_step_ms().value_or(-1);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "sound_clock_bench: in the stall: %s\n", e.what());
        }
        const bool written = write(result[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
        _exit(written ? 0 : 1);
    }
    close(ready[1]);
    close(result[1]);
    char go = 0;
    StallResult r;
    if (read(ready[0], &go, 1) == 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(child, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::duration<double>(stall_s));
        kill(child, SIGCONT);
        if (read(result[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r = StallResult{};
    }
    close(ready[0]);
    close(result[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (r.moved_ms < 0) throw PlatformError("the stall could not be measured");
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string path = argc > 1 ? argv[1] : "";
    const std::filesystem::path temp_dir =
        std::filesystem::temp_directory_path() / ("quenvale-clock-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(temp_dir);
    const std::string slow_path = (temp_dir / "tone-8000.wav").string();
    int status = 0;
    try {
        if (path.empty()) {
            path = (temp_dir / "demo.wav").string();
            song_synth::write_song(path, song_synth::demo_song(40, 44100, 2), song_synth::SampleDepth::s16);
        }
        song_synth::write_song(slow_path, song_synth::tone_song(10, 440, 0.3, 8000, 1), song_synth::SampleDepth::s16);

        const auto t0 = steady::now();
        const auto song = decode_song(path);
        const double decode_ms = std::chrono::duration<double, std::milli>(steady::now() - t0).count();
        const double song_s = song->play_length_ms() / 1000.0;
        std::printf("decode: %.1f s of song (%d Hz, %d ch) in %.1f ms, %.0fx real time\n", song_s, song->sample_rate,
                    song->channel_count, decode_ms, decode_ms > 0 ? song_s * 1000 / decode_ms : 0.0);
        if (song_s < 25) throw PlatformError("the song must be at least 25 s long for the seeks");

        Tally steady_play, after_seek, after_resume, after_speed;
        {
            SoundEngine engine;
            Sound* sound = engine.play_2d(path, false, true, true, StreamMode::auto_detect, false);
            wait_for_the_output(sound->player());
            sound->set_is_paused(false);
            FrameReader reader(*sound);
            reader.frames(30, nullptr);  // the output starts
            reader.frames(300, &steady_play);
            for (int i = 0; i < 4; ++i) {
                for (int direction : {+1, -1}) {
                    sound->set_play_position(static_cast<std::uint32_t>(reader.position() + direction * 10000));
                    reader.frame(nullptr);  // the jump itself
                    reader.frames(30, &after_seek);
                }
            }
            for (int i = 0; i < 4; ++i) {
                sound->set_is_paused(true);
                reader.frames(15, nullptr);
                sound->set_is_paused(false);
                reader.frames(30, &after_resume);
            }
            for (int i = 0; i < 2; ++i) {
                for (float speed : {0.5f, 1.0f}) {
                    sound->set_playback_speed(speed);
                    reader.speed_changed();
                    reader.frames(60, &after_speed);
                }
            }
        }
        constexpr double stall_s = 6;
        const StallResult stall = stall_case(path, stall_s);
        const double heard_ms = resume_delay_ms(slow_path);

        print_tally("steady:", steady_play);
        print_tally("after seek:", after_seek);
        print_tally("after resume:", after_resume);
        print_tally("after speed change:", after_speed);
        std::printf("%-20s %d/%d steps within 10%%; the frame across it moved the clock on %.0f ms\n",
                    "after a stall:", stall.within, stall.all, stall.moved_ms);
        std::printf(
            "clock: steady %d/%d, after seek %d/%d, after resume %d/%d, after speed change %d/%d, after a stall "
            "%d/%d steps within 10%%; a %.0f s stall moved it on %.0f ms; resumed 8000 Hz song heard after %.0f ms\n",
            steady_play.within, steady_play.all, after_seek.within, after_seek.all, after_resume.within,
            after_resume.all, after_speed.within, after_speed.all, stall.within, stall.all, stall_s, stall.moved_ms,
            heard_ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_clock_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(temp_dir, ignored);
    return status;
}
