// world_bench — how long one game frame's logic takes (the world update, then the pimber's), with
// the frames that spawn a glass plane timed apart from the others, over a hilly 10-minute level at
// 60 frames a second. Usage: world_bench [minutes]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/band_detection.h"
#include "level/world.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "player/player.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    std::vector<double> us;
    void print(const char* what)
    {
        if (us.empty()) return;
        std::sort(us.begin(), us.end());
        const auto at = [this](double q) { return us[std::min(us.size() - 1, std::size_t(q * double(us.size())))]; };
        std::printf("%-16s %6zu frames: median %7.1f us, 99%% %7.1f us, max %7.1f us\n", what, us.size(), at(0.5),
                    at(0.99), us.back());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10;
    const float song_length = static_cast<float>(minutes * 60);
    // Hills of several sizes, as a song's curve gives them.
    const auto curve = [](float t) {
        return 0.45f + 0.25f * std::sin(t * 0.7f) + 0.15f * std::sin(t * 2.3f) + 0.05f * std::sin(t * 9.1f);
    };
    GraphicContext no_window;
    World world(no_window, song_length, curve);
    Player player(no_window);
    InputDevice keyboard;
    KeyMap keys;
    keys.update(keyboard);

    Times spawn, other;
    FrameTime frame{0, 0};
    const int frames = static_cast<int>(song_length * 60) - 120;
    for (int f = 0; f < frames; ++f) {
        const float t = f / 60.0f;
        frame.dt = t - frame.t;
        frame.t = t;
        // A band peak every 40 frames (two thirds of a second), as a busy song gives them.
        peak_map[music::FreqRange::band_0] = f % 40 == 0;
        const std::size_t planes_before = world.glass_planes.size();
        const std::uint32_t newest_before = planes_before ? world.glass_planes.back()->point_index : 0;
        const auto start = Clock::now();
        world.update(player, frame, no_window, keys);
        player.update(world, frame, keys);
        const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const bool spawned = !world.glass_planes.empty() && (world.glass_planes.size() > planes_before ||
                                                             world.glass_planes.back()->point_index != newest_before);
        (spawned ? spawn : other).us.push_back(us);
    }
    std::printf("%.1f-minute level, world and pimber update per frame (goal: 300 us in every frame)\n", minutes);
    spawn.print("spawning a plane");
    other.print("other frames");
    return 0;
}
