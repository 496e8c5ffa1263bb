// terrain_report SONG — builds a song's terrain the way the game does and says how playable it is:
// peaks and key points per second, calm stretches, and the crests a boosting pimber running on the
// ground can take off from (by the pimber's own take-off rule, with the angle the pimber has there),
// at the default four seconds across the screen. TERRAIN_KEYS=1 also lists the key points,
// TERRAIN_PROFILE=S the heights of the eight seconds from S.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "level/world.h"
#include "platform/graphic_context.h"
#include "platform/sound_engine.h"
#include "player/take_off.h"
#include "shell/start_up.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: terrain_report SONG\n");
        return 2;
    }
    try {
        SoundEngine engine;
        const float length = static_cast<float>(analyse_song(engine, argv[1]));
        GraphicContext gc = GraphicContext::offscreen(16, 16);
        Game game(gc, length);
        const PeakSpline& spline = game.curve;
        World& world = game.world;
        const float x = game.player.x;

        int peaks = 0;
        for (const auto& e : envelope) peaks += e.is_peak;
        std::printf("%.1f s: %d peaks (%.1f/s), %zu key points (one every %.2f s), %zu terrain points\n", length, peaks,
                    peaks / length, spline.points.size(), length / spline.points.size(), world.points.size());

        if (std::getenv("TERRAIN_KEYS"))
            for (const auto& k : spline.points) std::printf("  key %6.2f s  %.3f\n", k.x, k.y);

        if (const char* from = std::getenv("TERRAIN_PROFILE"))
            for (std::size_t i = 0; i < world.points.size(); i += 20)
                if (world.points[i].time >= std::atof(from) && world.points[i].time < std::atof(from) + 8)
                    std::printf("  %6.2f s  %5.0f px\n", world.points[i].time, world.points[i].height);

        // Crests as a pimber running on the ground meets them: walk the world through the song at 60
        // frames a second, asking what the take-off rule asks. The pimber's angle is the slope it
        // stood on at the end of the frame before, since it takes the ground's slope after the
        // take-off test; on the first frame it stands level.
        int crests = 0, climbs = 0;
        float last_crest = -10, angle = 0;
        for (float t = 0; t + 1 < length; t += 1.0f / 60) {
            world.time = t;
            world.update_current_index();
            const SurfaceInfo here = world.surface_at(x), ahead = world.surface_at(x + take_off_look_ahead_px);
            if (angle < -climb_angle) ++climbs;
            if (is_take_off_crest(world, x, angle) && t - last_crest > 0.5f) {
                ++crests;
                last_crest = t;
                std::printf("  crest at %6.2f s (angle %.2f; slope %.2f → %.2f)\n", t, angle, here.slope, ahead.slope);
            }
            angle = here.slope;
        }
        int calm_runs = 0;
        for (std::size_t i = 0; i < world.points.size(); i += 1000)
            if (world.points[i].calm) {
                ++calm_runs;
                std::printf("  calm from %6.2f s\n", world.points[i].time);
            }
        std::printf("%d crests, %.1f s of climbing steeper than %.2f rad, %d calm windows\n", crests, climbs / 60.0,
                    climb_angle, calm_runs);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "terrain_report: %s\n", e.what());
        return 1;
    }
}
