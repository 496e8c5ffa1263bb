// lights_art.cpp — the second sky: a purple dusk backdrop (the game's one JPEG), the two stages
// of a glowing light (364 px square, drawn at half to full size from its top-left corner) and
// five full-screen wisps of aurora that fade in and out together.
#include <cmath>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

// This is the side of both light images; lights() takes c0 = 182, half of it, as centre and
// radius.
constexpr int light_size = 364;

void backdrop(const std::string& data_dir)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.10, 0.04, 0.20);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.30, 0.12, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.30, 0.62);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    Scatter s(23);
    for (int i = 0; i < 220; ++i) {  // stars, thinning towards the horizon
        // Raising the uniform draw to the power 1.6 pushes values towards 0, so stars crowd near
        // the top. A draw of 0.5 gives 0.5^1.6 ≈ 0.33, so y ≈ 171 of the 520 rows used.
        const double x = s.range(0, 1024), y = std::pow(s.next(), 1.6) * 520;
        const double r = s.range(0.6, 1.9);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        set_colour(cr, palette::white, s.range(0.4, 0.95));
        cairo_fill(cr);
    }
    // a crescent moon
    cairo_arc(cr, 170, 120, 40, 0, 2 * M_PI);
    set_colour(cr, hex(0xfff2c4));
    cairo_fill(cr);
    // A slightly smaller disc, 18 px right and 12 px up, is painted flat over the moon, leaving
    // only its lower-left crescent.
    cairo_arc(cr, 188, 108, 36, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.12, 0.05, 0.23);
    cairo_fill(cr);
    // far violet hills
    cairo_move_to(cr, 0, 768);
    // The skyline is two sines summed, so it wanders between y ≈ 395 and 545. The path starts and
    // ends on the bottom edge, so closing it fills everything below the line.
    for (int x = 0; x <= 1024; x += 8)
        cairo_line_to(cr, x, 470 - 50 * std::sin(x / 150.0 + 1) - 25 * std::sin(x / 61.0));
    cairo_line_to(cr, 1024, 768);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.36, 0.17, 0.47);
    cairo_fill(cr);
    c.save_jpeg(data_dir + "backgrounds/lights-purple.jpg", 92);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha)
{
    // The gradient is white at the centre, full colour from 15% out and transparent at r. The arc
    // keeps the fill inside that circle.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.15, colour.r, colour.g, colour.b, alpha * 0.9);
    cairo_pattern_add_color_stop_rgba(g, 0.5, colour.r, colour.g, colour.b, alpha * 0.3);
    cairo_pattern_add_color_stop_rgba(g, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void lights(const std::string& data_dir)
{
    const double c0 = light_size / 2.0;
    {  // first stage: a soft lilac orb
        Canvas c(light_size, light_size);
        glow(c.cr(), c0, c0, c0, palette::purple_glow, 0.9);
        c.save_png(data_dir + "lights/0.png");
    }
    {  // second stage: a bright pink-gold core with rays, laid over the first
        Canvas c(light_size, light_size);
        cairo_t* cr = c.cr();
        // Eight wedges 0.1 rad wide at 45° steps alternate between 0.95 and 0.7 of c0 in length.
        // They stay separate sub-paths, all filled in one go by the gradient below.
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4;
            cairo_move_to(cr, c0, c0);
            cairo_arc(cr, c0, c0, c0 * (i % 2 ? 0.7 : 0.95), a - 0.05, a + 0.05);
            cairo_close_path(cr);
        }
        cairo_pattern_t* ray = cairo_pattern_create_radial(c0, c0, 0, c0, c0, c0);
        cairo_pattern_add_color_stop_rgba(ray, 0, 1, 0.95, 0.8, 0.8);
        cairo_pattern_add_color_stop_rgba(ray, 1, 1, 0.8, 0.9, 0);
        cairo_set_source(cr, ray);
        cairo_fill(cr);
        cairo_pattern_destroy(ray);
        // The core is drawn last, with radius about 100 px, so it sits over the rays' inner ends.
        glow(cr, c0, c0, c0 * 0.55, hex(0xffb3d9), 1.0);
        c.save_png(data_dir + "lights/1.png");
    }
}

void wisps(const std::string& data_dir)
{
    const Rgb colours[] = {palette::mint, hex(0x9ad0ff), palette::purple_glow, palette::pink, hex(0xfff0a0)};
    for (int n = 0; n < 5; ++n) {
        Canvas c(1024, 768);
        cairo_t* cr = c.cr();
        const double base = 120 + n * 70;
        // A ribbon of aurora: many faint vertical streaks following a slow wave.
        for (int x = -20; x < 1044; x += 3) {
            const double y = base + 60 * std::sin(x / (180.0 + n * 30) + n) + 25 * std::sin(x / 70.0 + n * 2);
            const double len = 90 + 50 * std::sin(x / 110.0 + n * 1.3);
            // Each streak's gradient runs from transparent at y − len to 22% alpha 80% of the way
            // down, then clears again at y. That makes the ribbon's bright edge hang just above
            // the wave.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y - len, 0, y);
            cairo_pattern_add_color_stop_rgba(g, 0, colours[n].r, colours[n].g, colours[n].b, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.8, colours[n].r, colours[n].g, colours[n].b, 0.22);
            cairo_pattern_add_color_stop_rgba(g, 1, colours[n].r, colours[n].g, colours[n].b, 0);
            cairo_set_source(cr, g);
            cairo_rectangle(cr, x, y - len, 3.5, len);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        c.save_png(data_dir + "lights/wisp" + std::to_string(n) + ".png");
    }
}

}  // namespace

void draw_lights(const std::string& data_dir)
{
    backdrop(data_dir);
    lights(data_dir);
    wisps(data_dir);
}

}  // namespace art
