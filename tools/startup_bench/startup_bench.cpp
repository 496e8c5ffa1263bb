// startup_bench — how long the game takes from launch to its first title frame, and how much memory
// it holds then, for a song given to it, next to one plain libsndfile decode of the same file and to
// startup_floor, the least that a start-up of this design does and holds:
//   launch → first title frame   ≤ 1.1 × the plain decode + 0.25 s
//   peak memory at that frame     ≤ 1.05 × startup_floor's
//   envelope, curve and terrain   ≤ 0.05 × the plain decode
// Run it under a virtual X server with the dummy audio driver, e.g.
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" startup_bench SONG [--runs N] [--game PATH]
//                                                                              [--floor PATH]
// The game and startup_floor are launched in turn, N times each (default 3); a figure is the best of
// its N runs, and each timeline step the median, in seconds from the launch with the peak memory
// then (MB are 2^20 bytes). Both are started from a scratch folder whose data/ links the game's
// images, with QUENVALE_STARTUP_STAMP naming the file they mark their steps in.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "level/terrain_sampling.h"
#include "platform/decode_plain.h"
#include "platform/decode_song.h"
#include "platform/sound_engine.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double now_s() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

double time_of(const std::function<void()>& step)
{
    const double start = now_s();
    step();
    return now_s() - start;
}

// One step of a start-up's timeline: seconds from the launch, and the peak memory by then.
struct Step {
    std::string name;
    double at_s = 0;
    double peak_mb = 0;
};

struct Launch {
    double title_s = 0;       // from just before the fork to the shown first title frame
    double peak_mb = 0;       // VmHWM at that frame
    std::vector<Step> steps;  // in the order they came, the title frame last
};

// A scratch folder with data/ linking the game's images, so no high-score file of the tree is touched.
class ScratchRun {
public:
    ScratchRun()
    {
        dir_ = fs::temp_directory_path() / ("quenvale-startup-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "data");
        for (const auto& entry : fs::directory_iterator(fs::path(QUENVALE_SOURCE_DIR) / "data"))
            if (entry.path().filename() != "highscores")
                fs::create_symlink(entry.path(), dir_ / "data" / entry.path().filename());
    }
    ~ScratchRun()
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }

private:
    fs::path dir_;
};

// Reads the stamp file as the program writes it once its title frame is shown; false until then.
bool read_stamp(const fs::path& stamp, double start, Launch& got)
{
    std::ifstream in(stamp);
    std::vector<Step> steps;
    std::string name;
    double at = 0;
    long kb = 0;
    while (in >> name >> at >> kb) steps.push_back(Step{name, at - start, kb / 1024.0});
    if (steps.empty() || steps.back().name != "title") return false;
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) { return a.at_s < b.at_s; });
    got.title_s = steps.back().at_s;
    got.peak_mb = steps.back().peak_mb;
    got.steps = std::move(steps);
    return true;
}

Launch launch_to_title(const std::string& program, const std::string& song, const ScratchRun& run)
{
    const fs::path stamp = run.dir() / "title-stamp";
    fs::remove(stamp);
    const double start = now_s();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("cannot start " + program);
    if (pid == 0) {
        if (::chdir(run.dir().c_str()) != 0) ::_exit(127);
        ::setenv("QUENVALE_STARTUP_STAMP", stamp.c_str(), 1);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
        ::execl(program.c_str(), program.c_str(), song.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const double give_up = start + 600;
    Launch got;
    for (;;) {
        if (read_stamp(stamp, start, got)) break;
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            if (read_stamp(stamp, start, got)) return got;
            throw std::runtime_error(program + " ended before its first title frame (status " +
                                     std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
        }
        if (now_s() > give_up) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            throw std::runtime_error("no title frame within 600 s");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return got;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each step's median time and peak over the runs, in the order of the first run's steps.
void print_timeline(const char* who, const std::vector<Launch>& launches)
{
    std::printf("timeline of %s (median of %zu runs): step, s from launch, peak MB by then\n", who, launches.size());
    if (launches.empty()) return;
    for (const Step& first : launches.front().steps) {
        std::vector<double> at, peak;
        for (const Launch& l : launches)
            for (const Step& s : l.steps)
                if (s.name == first.name) {
                    at.push_back(s.at_s);
                    peak.push_back(s.peak_mb);
                }
        std::printf("  %-16s %7.3f s %8.1f MB\n", first.name.c_str(), median(at), median(peak));
    }
}

Launch best_of(const std::vector<Launch>& launches)
{
    Launch best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), {}};
    for (const Launch& l : launches) {
        best.title_s = std::min(best.title_s, l.title_s);
        best.peak_mb = std::min(best.peak_mb, l.peak_mb);
    }
    return best;
}

void print_against(const char* what, double value, const char* unit, double limit, const char* rule)
{
    std::printf("%-32s %8.2f %-2s  limit %8.2f %-2s (%s): %s\n", what, value, unit, limit, unit, rule,
                value <= limit ? "met" : "OVER");
}

int usage()
{
    std::fprintf(stderr, "usage: startup_bench SONG [--runs N] [--game PATH] [--floor PATH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    const std::string song = fs::absolute(argv[1]).string();
    std::string game = QUENVALE_GAME, floor = QUENVALE_FLOOR;
    int runs = 3;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--runs")
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--game")
            game = fs::absolute(argv[++i]).string();
        else if (arg == "--floor")
            floor = fs::absolute(argv[++i]).string();
        else
            return usage();
    }
    try {
        double plain_s = std::numeric_limits<double>::max();
        PlainDecode plain;
        for (int r = 0; r < runs; ++r)
            plain_s = std::min(plain_s, time_of([&] { plain = plain_sndfile_decode(song); }));
        const double pcm_mb = static_cast<double>(plain.frames) * plain.channels * 2 / (1024.0 * 1024.0);
        std::printf("%s: %.1f s, %d Hz, %d channels, 16-bit PCM %.1f MB; best of %d runs\n", song.c_str(),
                    static_cast<double>(plain.frames) / std::max(1, plain.sample_rate), plain.sample_rate,
                    plain.channels, pcm_mb, runs);

        // The game's own analysis steps, in this process, on the game's decode of the song.
        double probe_s = 1e300, decode_s = 1e300, envelope_s = 1e300, curve_s = 1e300, terrain_s = 1e300;
        for (int r = 0; r < runs; ++r) {
            probe_s = std::min(probe_s, time_of([&] { probe_song_length_ms(song); }));
            std::shared_ptr<const DecodedSong> decoded;
            decode_s = std::min(decode_s, time_of([&] { decoded = decode_song(song); }));
            SoundSource source(decoded);
            envelope_s = std::min(envelope_s, time_of([&] { build_envelope(source); }));
            std::unique_ptr<PeakSpline> spline;
            curve_s = std::min(curve_s, time_of([&] { spline = std::make_unique<PeakSpline>(); }));
            const float length = static_cast<float>(source.get_play_length() / 1000.0);
            terrain_s = std::min(terrain_s, time_of([&] {
                                     std::vector<TerrainPoint> points =
                                         sample_terrain(length, [&](float t) { return spline->value_at(t); });
                                     set_calm_flags(points);
                                 }));
        }

        std::vector<Launch> game_runs, floor_runs;
        {
            const ScratchRun scratch;
            for (int r = 0; r < runs; ++r) {
                game_runs.push_back(launch_to_title(game, song, scratch));
                floor_runs.push_back(launch_to_title(floor, song, scratch));
            }
        }
        const Launch best = best_of(game_runs), least = best_of(floor_runs);
        std::vector<double> peak_ratios;
        for (int r = 0; r < runs; ++r) peak_ratios.push_back(game_runs[r].peak_mb / floor_runs[r].peak_mb);

        std::printf("%-32s %8.2f s\n", "plain decode (sf_readf_short)", plain_s);
        std::printf("%-32s %8.2f s (its length read from the header first: %.4f s)\n", "the game's decode", decode_s,
                    probe_s);
        print_against("launch -> first title frame", best.title_s, "s", 1.1 * plain_s + 0.25,
                      "1.1 x plain decode + 0.25 s");
        const auto median_title = [](const std::vector<Launch>& launches) {
            std::vector<double> seconds;
            for (const Launch& l : launches) seconds.push_back(l.title_s);
            return median(seconds);
        };
        std::printf("%-32s %8.2f s (median of the runs: the game %.2f s, startup_floor %.2f s)\n",
                    "startup_floor -> its title frame", least.title_s, median_title(game_runs),
                    median_title(floor_runs));
        print_against("peak memory at the title frame", best.peak_mb, "MB", 1.05 * least.peak_mb,
                      "1.05 x startup_floor's");
        std::printf("%-32s %8.2f MB (the 16-bit PCM %.1f MB); game / floor, median of pairs: %.3f\n",
                    "startup_floor's peak", least.peak_mb, pcm_mb, median(peak_ratios));
        std::printf("%-32s %8.3f s, curve %.3f s, terrain %.3f s\n", "envelope", envelope_s, curve_s, terrain_s);
        print_against("envelope + curve + terrain", envelope_s + curve_s + terrain_s, "s", 0.05 * plain_s,
                      "0.05 x plain decode");
        print_timeline("the game", game_runs);
        print_timeline("startup_floor", floor_runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
