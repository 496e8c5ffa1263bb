// sound_clock_bench — decodes a song, times it, then plays it through the real audio device and
// reads the play position at 60 Hz, printing the distribution of the per-frame steps.
//   sound_clock_bench [SONG] [--seconds N] [--speed S]
// Without SONG a 60-second demo song is synthesised into a temp file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/decode_song.h"
#include "platform/platform_error.h"
#include "platform/sound_engine.h"
#include "tools/song_synth/song_synth.h"

int main(int argc, char** argv) {
    std::string path;
    double seconds = 5;
    float speed = 1.0f;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (arg == "--speed" && i + 1 < argc) speed = static_cast<float>(std::atof(argv[++i]));
        else path = arg;
    }
    std::string temp;
    if (path.empty()) {
        temp = (std::filesystem::temp_directory_path() / "quenvale-bench-song.wav").string();
        song_synth::write_song(temp, song_synth::demo_song(60, 44100, 2), song_synth::SampleDepth::s16);
        path = temp;
    }
    using clock = std::chrono::steady_clock;
    try {
        const auto t0 = clock::now();
        const auto song = decode_song(path);
        const double decode_ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
        const double song_s = song->play_length_ms() / 1000.0;
        std::printf("decode: %.1f s of song (%d Hz, %d ch, %lld frames) in %.1f ms, %.0fx real time\n", song_s,
                    song->sample_rate, song->channel_count, static_cast<long long>(song->frame_count()), decode_ms,
                    decode_ms > 0 ? song_s * 1000 / decode_ms : 0.0);

        SoundEngine engine;
        SoundSource* source = engine.add_sound_source_from_file(path, StreamMode::no_streaming, false);
        engine.remove_sound_source(source);
        Sound* sound = engine.play_2d(path, false, true, true, StreamMode::auto_detect, false);
        sound->set_playback_speed(speed);
        sound->set_is_paused(false);

        const auto frame = std::chrono::microseconds(16667);
        auto next = clock::now();
        std::vector<double> steps, intervals;
        std::uint32_t last = sound->get_play_position();
        auto last_read = clock::now();
        const int frames = static_cast<int>(seconds * 60);
        // The first half second lets the output start; it is not counted.
        for (int i = 0; i < frames + 30; ++i) {
            next += frame;
            std::this_thread::sleep_until(next);
            const std::uint32_t now = sound->get_play_position();
            const auto read_at = clock::now();
            if (i >= 30) {
                steps.push_back(static_cast<double>(now) - last);
                intervals.push_back(std::chrono::duration<double, std::milli>(read_at - last_read).count());
            }
            last = now;
            last_read = read_at;
            if (sound->is_finished()) break;
        }
        if (steps.empty()) {
            std::printf("no steps measured\n");
            return 1;
        }
        std::vector<double> sorted = steps;
        std::sort(sorted.begin(), sorted.end());
        const double expected = 1000.0 / 60 * sound->get_playback_speed();
        const auto zeros = std::count(steps.begin(), steps.end(), 0.0);
        const auto within = std::count_if(steps.begin(), steps.end(), [&](double s) {
            return s >= expected * 0.9 - 1 && s <= expected * 1.1 + 1;  // whole ms lose up to 1 to truncation
        });
        // The reader itself wakes late at times; measured against its own intervals too.
        std::vector<double> ratios;
        for (std::size_t i = 0; i < steps.size(); ++i)
            ratios.push_back(steps[i] / (intervals[i] * sound->get_playback_speed()));
        std::sort(ratios.begin(), ratios.end());
        std::vector<double> sorted_intervals = intervals;
        std::sort(sorted_intervals.begin(), sorted_intervals.end());
        std::printf("reader intervals: min %.2f ms, median %.2f ms, max %.2f ms\n", sorted_intervals.front(),
                    sorted_intervals[sorted_intervals.size() / 2], sorted_intervals.back());
        std::printf("step / (interval x speed): min %.3f, median %.3f, max %.3f\n", ratios.front(),
                    ratios[ratios.size() / 2], ratios.back());
        std::printf("clock at speed %.2f over %zu frames: step min %.0f ms, median %.0f ms, max %.0f ms, "
                    "%lld zero steps, %lld of %zu within 10%% of %.2f ms\n",
                    sound->get_playback_speed(), steps.size(), sorted.front(), sorted[sorted.size() / 2],
                    sorted.back(), static_cast<long long>(zeros), static_cast<long long>(within), steps.size(),
                    expected);
    } catch (const PlatformError& e) {
        std::fprintf(stderr, "sound_clock_bench: %s\n", e.what());
        if (!temp.empty()) std::filesystem::remove(temp);
        return 1;
    }
    if (!temp.empty()) std::filesystem::remove(temp);
    return 0;
}
