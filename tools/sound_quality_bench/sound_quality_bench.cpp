// sound_quality_bench — what the player hears: synthesised tones are decoded as the game decodes
// them and mixed through the game's own mixer into memory at the common 48 kHz output, and the
// spectrum of what comes out gives the tone's level change and the strongest spur beside it.
// The same songs converted by sox's very-high-quality rate conversion (`rate -v`) stand beside it.
// Then it measures what the mixing costs the audio thread, in memory and on the real output.
//   sound_quality_bench
// sox is needed only for the comparison column; without it the bench says so and goes on.
// The songs hold their tone at half of full scale over a noise floor of one step, so that the
// files' own rounding spreads into noise instead of showing as spurs of its own.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/decode_song.h"
#include "platform/decoded_song.h"
#include "platform/platform_error.h"
#include "platform/sound_engine.h"
#include "platform/sound_player.h"
#include "tools/song_synth/song_synth.h"
#include "tools/sound_quality_bench/tone_spectrum.h"

namespace {

constexpr int output_rate = 48000;
constexpr int output_channels = 2;
constexpr int buffer_frames = 960;  // what the audio device asks for at 48 kHz

struct Case {
    const char* name;
    int song_rate;
    double tone_hz;
    float speed;
};

// Mixes the song from its start through the player, in buffers as the device asks for them, with
// the player's clock moved by hand; at least `frames` frames, or until the song has ended.
std::vector<std::int16_t> mix_in_memory(std::shared_ptr<const DecodedSong> song, float speed, std::int64_t frames)
{
    double now = 0;
    SoundPlayer player(
        song, [&now] { return now; }, true);
    player.set_output(output_rate, output_channels, 0);
    player.set_speed(speed);
    player.set_paused(false);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>(buffer_frames * output_channels));
    for (std::int64_t done = 0; done < frames; done += buffer_frames) {
        now = static_cast<double>(done) / output_rate;
        player.mix(buffer.data(), buffer_frames);
        out.insert(out.end(), buffer.begin(), buffer.end());
    }
    return out;
}

struct Heard {
    ToneSpectrum tone;
    double change_db = 0;
};

Heard heard_from(const std::vector<std::int16_t>& out, int rate, double tone_hz, const ToneSpectrum& song_tone)
{
    Heard h;
    h.tone = measure_tone(out, output_channels, 0, rate, tone_hz);
    h.change_db = 20 * std::log10(h.tone.level / song_tone.level);
    return h;
}

bool sox_available()
{
    static const bool available = std::system("sox --version >/dev/null 2>&1") == 0;
    return available;
}

// sox's own conversion of the file to 48 kHz, at the speed by its speed effect, or nothing.
std::optional<std::vector<std::int16_t>> sox_converted(const std::string& in, const std::string& out, float speed)
{
    if (!sox_available()) return std::nullopt;
    std::string command = "sox -q '" + in + "' -r " + std::to_string(output_rate) + " '" + out + "'";
    if (speed != 1.0f) command += " speed " + std::to_string(speed);
    command += " rate -v";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    const auto song = decode_song(out);
    return std::vector<std::int16_t>(song->samples.data(), song->samples.data() + song->samples.size());
}

std::string line_of(const Heard& h)
{
    char text[96];
    std::snprintf(text, sizeof text, "%7.1f dB at %5.2f kHz, tone %+6.2f dB", h.tone.spur_db, h.tone.spur_hz / 1000,
                  h.change_db);
    return text;
}

// Nanoseconds a thread of this process has run, from the scheduler's own count.
std::optional<std::uint64_t> thread_run_ns(const std::string& tid)
{
    std::ifstream stat("/proc/self/task/" + tid + "/schedstat");
    std::uint64_t ns = 0;
    if (stat >> ns) return ns;
    return std::nullopt;
}

// The run time of every audio thread SDL has started in this process, by name.
std::optional<std::uint64_t> audio_threads_run_ns()
{
    std::optional<std::uint64_t> sum;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) != 0) continue;
        if (const auto ns = thread_run_ns(entry.path().filename().string())) sum = sum.value_or(0) + *ns;
    }
    return sum;
}

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Share of one core that mixing the song costs, mixed in memory as the audio thread would.
double mixing_share_in_memory(const std::shared_ptr<const DecodedSong>& song, float speed, double seconds)
{
    const double before = thread_cpu_seconds();
    mix_in_memory(song, speed, static_cast<std::int64_t>(seconds * output_rate));
    return (thread_cpu_seconds() - before) / seconds;
}

// Share of one core that the real output's audio thread takes while the song plays.
std::optional<double> audio_thread_share(const std::string& path, double seconds)
{
    SoundEngine engine;
    Sound* sound = engine.play_2d(path, false, true, true, StreamMode::auto_detect, false);
    sound->set_is_paused(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the output gets going
    const auto before = audio_threads_run_ns();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = audio_threads_run_ns();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!before || !after) return std::nullopt;
    return static_cast<double>(*after - *before) * 1e-9 / wall;
}

}  // namespace

int main()
{
    const std::filesystem::path temp_dir =
        std::filesystem::temp_directory_path() / ("quenvale-quality-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(temp_dir);
    int status = 0;
    try {
        const Case cases[] = {
            {"15 kHz tone, 44.1 kHz song, speed 1", 44100, 15000, 1.0f},
            {"15 kHz tone, 44.1 kHz song, speed 0.55", 44100, 15000, 0.55f},
            {"3 kHz tone, 8 kHz song, speed 1", 8000, 3000, 1.0f},
        };
        std::printf("What is heard at %d Hz: the strongest spur below the tone, and the tone's level change\n",
                    output_rate);
        if (!sox_available()) std::printf("(sox not found: install sox for the comparison with its rate -v)\n");
        for (const Case& c : cases) {
            // Long enough for a spectrum of the song itself, at its own rate.
            const double length_s = std::max(4.0, 1.5 * tone_spectrum_frames / c.song_rate);
            song_synth::SongPlan plan = song_synth::tone_song(length_s, c.tone_hz, 0.5, c.song_rate, 2);
            plan.noise_amplitude = 1.0 / 32767;
            const std::string in = (temp_dir / "tone.wav").string();
            const std::string converted = (temp_dir / "sox.wav").string();
            song_synth::write_song(in, plan, song_synth::SampleDepth::s16);
            const auto song = decode_song(in);
            const ToneSpectrum song_tone = measure_tone({song->samples.data(), song->samples.size()},
                                                        song->channel_count, 0, song->sample_rate, c.tone_hz);
            const double heard_hz = c.tone_hz * c.speed;
            const auto frames = static_cast<std::int64_t>(3.5 / c.speed * output_rate);
            const Heard game = heard_from(mix_in_memory(song, c.speed, frames), output_rate, heard_hz, song_tone);
            std::printf("%s\n", c.name);
            std::printf("  the song itself:  %7.1f dB at %5.2f kHz\n", song_tone.spur_db, song_tone.spur_hz / 1000);
            std::printf("  the game:         %s\n", line_of(game).c_str());
            if (const auto sox = sox_converted(in, converted, c.speed))
                std::printf("  sox rate -v:      %s\n",
                            line_of(heard_from(*sox, output_rate, heard_hz, song_tone)).c_str());
        }

        const std::string demo = (temp_dir / "demo.wav").string();
        song_synth::write_song(demo, song_synth::demo_song(40, 44100, 2), song_synth::SampleDepth::s16);
        const auto demo_song = decode_song(demo);
        std::printf("Mixing a 44.1 kHz stereo song to %d Hz stereo, share of one core:\n", output_rate);
        for (float speed : {1.0f, 0.55f})
            std::printf("  in memory at speed %.2f: %.3f %%\n", speed,
                        100 * mixing_share_in_memory(demo_song, speed, 30));
        if (const auto share = audio_thread_share(demo, 10))
            std::printf("  the output's audio thread at speed 1 (SDL driver %s): %.3f %%\n",
                        std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "default", 100 * *share);
        else
            std::printf("  the output's audio thread: cannot be found in /proc\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound_quality_bench: %s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(temp_dir, ignored);
    return status;
}
