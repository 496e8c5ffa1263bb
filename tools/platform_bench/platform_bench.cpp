// platform_bench — times the drawing of a frame shaped like the game's: a full-screen sky, two
// 1024 × 512 layers, about 1000 terrain strips 2 px wide from one picture, a few turned sprites and
// a handful of texts. Prints the mean and worst frame time offscreen, then in a window if it can.
//
//   platform_bench [frames]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/display_window.h"
#include "platform/font.h"
#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/platform_error.h"
#include "platform/platform_setup.h"
#include "platform/sprite.h"

namespace {

// Colours come from the top 24 bits of a seeded generator, so the same seed always gives the same
// picture; see_through makes the top third fully transparent and leaves the rest opaque.
PixelBuffer noise_picture(int w, int h, std::uint32_t seed, bool see_through)
{
    PixelBuffer picture(w, h);
    std::uint32_t state = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 214013u + 2531011u;
            const std::uint32_t alpha = see_through ? (y < h / 3 ? 0u : 0xFFu) : 0xFFu;
            picture.set_rgba(x, y, (state & 0xFFFFFF00u) | alpha);
        }
    return picture;
}

// Every picture and sprite is built once, so timed frames measure drawing only, not loading.
struct Scene {
    Image sky{noise_picture(1024, 768, 1, false)};
    Image clouds{noise_picture(2048, 512, 2, true)};
    Image sea{noise_picture(2048, 512, 3, true)};
    // The picture is 1026 wide because a strip starts anywhere below 1024 and still needs its 2
    // pixels, up to x = 1026.
    Image hill{noise_picture(1026, 1024, 4, false)};
    Sprite pimber, glass;
    Font font{"Tahoma", 20};

    Scene()
    {
        SpriteDescription frames;
        for (int i = 0; i < 8; ++i) frames.add_frame(noise_picture(140, 200, 10 + i, true));
        pimber = Sprite(frames);
        pimber.set_alignment(Origin::top_left, -70, -122);
        pimber.set_rotation_hotspot(Origin::top_left, -70, -90);
        pimber.set_delay(90);
        SpriteDescription pane;
        pane.add_frame(noise_picture(64, 128, 30, true));
        glass = Sprite(pane);
        glass.set_alignment(Origin::bottom_left, -90, 75);
    }

    void draw(GraphicContext& gc, int frame)
    {
        gc.clear(Colour::ghost_white);
        sky.draw(gc, 0, 0);
        // The scroll advances 4.27 px a frame; the clouds move at 0.2 of it and the sea at 0.6,
        // each wrapped into its 2048-px width.
        const float scroll = float(frame) * 4.27f;
        for (const Image* layer : {&clouds, &sea}) {
            const float s = std::fmod(scroll * (layer == &clouds ? 0.2f : 0.6f), 2048.0f);
            if (s <= 1024) {
                layer->draw(gc, Rectf{s, 0, s + 1024, 512}, Rectf{0, 256, 1024, 768});
            } else {
                const float w = 2048 - s;
                layer->draw(gc, Rectf{s, 0, 2048, 512}, Rectf{0, 256, w, 768});
                layer->draw(gc, Rectf{0, 0, 1024 - w, 512}, Rectf{w, 256, 1024, 768});
            }
        }
        // Strips sit 1.28 px apart but are 2 px wide, so they overlap and reach to about 1281 px.
        // Their heights swing between 100 and 300 px along a sine of the scrolled position.
        for (int i = 0; i < 1000; ++i) {
            const float x = float(i) * 1.28f;
            const float u = x + scroll;
            const float v = std::fmod(u, 1024.0f);
            const float h = 200 + 100 * std::sin(u * 0.01f);
            hill.draw(gc, Rectf{v, 512 - h, v + 2, 512}, Rectf{x, 768 - h, x + 2, 768});
        }
        // Subtracting the scroll modulo 200 slides the four panes left and snaps them back every
        // 200 px, so they appear to repeat endlessly.
        for (int i = 0; i < 4; ++i) glass.draw(gc, float(200 + i * 200) - std::fmod(scroll, 200.0f), 500.0f);
        // One degree of rotation a frame, so the sprite is drawn at every angle over 360 frames.
        pimber.set_angle(Angle::from_degrees(float(frame % 360)));
        pimber.update(16);
        pimber.draw(gc, 215.0f, 520.0f);
        font.draw_text(gc, 20, 20, "Score: " + std::to_string(frame * 10), Colour::dark_green);
        font.draw_text(gc, 900, 20, "Time: " + std::to_string(frame / 60) + "/180", Colour::black);
        // The text's alpha climbs from 0 to nearly 1 over each 60 frames, so blending cost is
        // timed at every level.
        font.draw_text(gc, 300, 500, "+100", Colour{0, 100 / 255.0f, 0, float(frame % 60) / 60.0f});
    }
};

// The first call is timed but left out of the figures. The mean divides by frames - 1, clamped to
// at least 1.
template <typename Frame>
void time_frames(const char* label, int frames, Frame frame)
{
    using clock = std::chrono::steady_clock;
    double total = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
        const auto start = clock::now();
        frame(i);
        const double ms = std::chrono::duration<double, std::milli>(clock::now() - start).count();
        if (i > 0) {  // the first frame makes the textures
            total += ms;
            worst = std::max(worst, ms);
        }
    }
    std::printf("%-34s mean %7.2f ms   worst %7.2f ms   (%d frames)\n", label, total / std::max(1, frames - 1), worst,
                frames - 1);
}

}  // namespace

int main(int argc, char** argv)
{
    // At least 2 frames, so one is always measured; a non-number argument reads as 0 and becomes
    // 2.
    const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 120;
    try {
        Scene scene;
        GraphicContext offscreen = GraphicContext::offscreen(1024, 768);
        time_frames("offscreen (software renderer)", frames, [&](int i) {
            scene.draw(offscreen, i);
            (void)offscreen.read_pixel(0, 0);  // waits for the drawing to be done
        });
        // If the window cannot be made, the PlatformError skips only the window timings. The
        // offscreen line is already printed, and other errors still reach the outer handler and
        // exit with 1.
        try {
            PlatformSetup setup;
            DisplayWindow window("platform_bench", 1024, 768);
            time_frames("window, flip(0)", frames, [&](int i) {
                scene.draw(window.get_gc(), i);
                window.flip(0);
                window.process_messages();
            });
            // This run is capped at 120 frames whatever the argument asks for.
            time_frames("window, flip(1) (vsync)", std::min(frames, 120), [&](int i) {
                scene.draw(window.get_gc(), i);
                window.flip(1);
                window.process_messages();
            });
        } catch (const PlatformError& error) {
            std::printf("window: skipped (%s)\n", error.what());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "platform_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
