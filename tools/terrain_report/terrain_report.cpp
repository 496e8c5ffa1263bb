// terrain_report SONG — builds a song's terrain the way the game does and says how playable it is:
// peaks and key points per second, calm stretches, and the crests a boosting pimber can take off
// from (the slope 10 px ahead exceeding the slope here by more than 0.05 rad), at the default
// four seconds across the screen. TERRAIN_KEYS=1 also lists the key points, TERRAIN_PROFILE=S the
// heights of the eight seconds from S.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "level/world.h"
#include "platform/graphic_context.h"
#include "platform/sound_engine.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: terrain_report SONG\n");
        return 2;
    }
    try {
        SoundEngine engine;
        SoundSource* source = engine.add_sound_source_from_file(argv[1], StreamMode::no_streaming, false);
        build_envelope(*source);
        const float length = static_cast<float>(source->get_play_length() / 1000.0);
        engine.remove_sound_source(source);
        PeakSpline spline;
        GraphicContext gc = GraphicContext::offscreen(16, 16);
        World world(gc, length, spline);

        int peaks = 0;
        for (const auto& e : envelope) peaks += e.is_peak;
        std::printf("%.1f s: %d peaks (%.1f/s), %zu key points (one every %.2f s), %zu terrain points\n", length,
                    peaks, peaks / length, spline.points.size(), length / spline.points.size(),
                    world.points.size());

        if (std::getenv("TERRAIN_KEYS"))
            for (const auto& k : spline.points) std::printf("  key %6.2f s  %.3f\n", k.x, k.y);

        if (const char* from = std::getenv("TERRAIN_PROFILE"))
            for (std::size_t i = 0; i < world.points.size(); i += 20)
                if (world.points[i].time >= std::atof(from) && world.points[i].time < std::atof(from) + 8)
                    std::printf("  %6.2f s  %5.0f px\n", world.points[i].time, world.points[i].height);

        // Crests as the pimber meets them: walk the world through the song, asking what it asks.
        int crests = 0, climbs = 0;
        float last_crest = -10;
        for (float t = 0; t + 1 < length; t += 1.0f / 60) {
            world.time = t;
            world.update_current_index();
            const SurfaceInfo here = world.surface_at(215), ahead = world.surface_at(225);
            if (here.slope < -0.17f) ++climbs;
            if (ahead.slope - here.slope > 0.05f && t - last_crest > 0.5f) {
                ++crests;
                last_crest = t;
                std::printf("  crest at %6.2f s (slope %.2f → %.2f)\n", t, here.slope, ahead.slope);
            }
        }
        int calm_runs = 0;
        for (std::size_t i = 0; i < world.points.size(); i += 1000)
            if (world.points[i].calm) {
                ++calm_runs;
                std::printf("  calm from %6.2f s\n", world.points[i].time);
            }
        std::printf("%d crests, %.1f s of climbing steeper than 0.17 rad, %d calm windows\n", crests, climbs / 60.0,
                    calm_runs);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "terrain_report: %s\n", e.what());
        return 1;
    }
}
