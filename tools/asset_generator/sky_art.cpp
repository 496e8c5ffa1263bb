// sky_art.cpp — the day sky: the still background, the far cloud bank and the sea that scroll
// over it as 2048-px loops, and the five drifting clouds. Everything that loops repeats after
// 2048 px, so every wave and bump below uses whole numbers of periods across that width.
#include <cmath>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {

// The still day sky: a gradient, the sun centred on (sx, sy), faint streaks of cloud and distant
// mountains.
void paint_day_background(cairo_t* cr, double sx, double sy)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 768);
    cairo_pattern_add_color_stop_rgb(g, 0, palette::sky_top.r, palette::sky_top.g, palette::sky_top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.6, 0.62, 0.85, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 1, palette::sky_bottom.r, palette::sky_bottom.g, palette::sky_bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);

    // The sun, with a soft halo and slow rays.
    cairo_pattern_t* halo = cairo_pattern_create_radial(sx, sy, 40, sx, sy, 260);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.97, 0.75, 0.7);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.97, 0.75, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, sx, sy);
        cairo_arc(cr, sx, sy, 230, a - 0.08, a + 0.08);
        cairo_close_path(cr);
    }
    set_colour(cr, palette::white, 0.12);
    cairo_fill(cr);
    cairo_arc(cr, sx, sy, 52, 0, 2 * M_PI);
    fill_outlined(cr, palette::sun_yellow, 3);
    cairo_arc(cr, sx - 14, sy - 16, 16, 0, 2 * M_PI);
    set_colour(cr, palette::white, 0.5);
    cairo_fill(cr);

    // Faint high streaks of cloud.
    Scatter s(11);
    for (int i = 0; i < 6; ++i) {
        const double y = 60 + i * 40 + s.range(-10, 10), x = s.range(-50, 900), w = s.range(120, 260);
        rounded_rectangle(cr, x, y, w, 7, 3.5);
        set_colour(cr, palette::white, 0.35);
        cairo_fill(cr);
    }
    // Distant blue mountains along the lower half: they stay still, far behind everything.
    cairo_move_to(cr, 0, 768);
    for (int x = 0; x <= 1024; x += 8) {
        const double y = 430 - 60 * std::sin(x / 130.0 + 0.5) - 35 * std::sin(x / 47.0) - 20 * std::cos(x / 23.0);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, 1024, 768);
    cairo_close_path(cr);
    set_colour(cr, hex(0xa9c8ee));
    cairo_fill(cr);
}

namespace {

constexpr double loop_width = 2048;

void background(const std::string& data_dir)
{
    Canvas c(1024, 768);
    paint_day_background(c.cr(), 820, 130);  // the sun high on the right
    c.save_png(data_dir + "backgrounds/0.png");
}

// Far layer: a bank of soft clouds whose tops roll along the middle of the band; the band is
// drawn from y 276 down, so the bank's tops show above the hills and sea.
void cloud_layer(const std::string& data_dir)
{
    Canvas c(2048, 512);
    cairo_t* cr = c.cr();
    for (int pass = 0; pass < 2; ++pass) {
        const Rgb fill = pass == 0 ? hex(0xe9f3ff) : palette::white;
        const double base = pass == 0 ? 150 : 205;
        const int bumps = pass == 0 ? 16 : 22;  // whole bumps across the loop
        for (int rim = 0; rim < 2; ++rim) {
            for (int i = -1; i <= bumps; ++i) {
                const double cx = (i + 0.5) * loop_width / bumps + (pass ? 30 : 0);
                const double r = (pass == 0 ? 62 : 50) + 18 * std::sin(i * 2.3 + pass);
                const double cy = base + 40 - 18 * std::cos(i * 1.7);
                for (int wrap = -1; wrap <= 1; ++wrap) {
                    cairo_arc(cr, cx + wrap * loop_width, cy, r + (rim == 0 ? 3 : 0), 0, 2 * M_PI);
                    set_colour(cr, rim == 0 ? hex(0xb9d3ef) : fill);
                    cairo_fill(cr);
                }
            }
        }
        cairo_rectangle(cr, 0, base + 40, loop_width, 512 - base - 40);
        set_colour(cr, fill);
        cairo_fill(cr);
    }
    c.save_png(data_dir + "clouds.png");
}

// Mid layer: the sea, its horizon a third of the way down the band, with bands of waves and
// sparkles; transparent above the horizon.
void sea_layer(const std::string& data_dir)
{
    Canvas c(2048, 512);
    cairo_t* cr = c.cr();
    const double horizon = 250;
    cairo_move_to(cr, 0, 512);
    for (int x = 0; x <= 2048; x += 4) cairo_line_to(cr, x, horizon + 3 * std::sin(x * 2 * M_PI / 128));
    cairo_line_to(cr, 2048, 512);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, horizon, 0, 512);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.36, 0.74, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, palette::sea_deep.r, palette::sea_deep.g, palette::sea_deep.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Only the horizon gets the outline: a stroke down the band's ends would show as a dark seam
    // wherever the layer wraps.
    cairo_move_to(cr, -4, horizon + 3 * std::sin(-4 * 2 * M_PI / 128));
    for (int x = 0; x <= 2052; x += 4) cairo_line_to(cr, x, horizon + 3 * std::sin(x * 2 * M_PI / 128));
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // rows of wave crests, each row a whole number of waves across the loop
    for (int row = 0; row < 7; ++row) {
        const double y = horizon + 22 + row * 34;
        const int waves = 32 - row * 3;
        const double len = loop_width / waves;
        for (int i = 0; i < waves; ++i) {
            const double x = i * len + (row % 2) * len / 2;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + len * 0.15, y - 6 - row, x + len * 0.3, y - 6 - row, x + len * 0.45, y);
        }
        set_colour(cr, palette::white, 0.55 - row * 0.05);
        cairo_set_line_width(cr, 2.5 + row * 0.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // sun glitter near the horizon
    Scatter s(3);
    for (int i = 0; i < 80; ++i) {
        const double x = s.range(20, 2028), y = horizon + 8 + s.range(0, 40);
        rounded_rectangle(cr, x, y, s.range(6, 16), 2.5, 1.2);
        set_colour(cr, palette::white, 0.7);
        cairo_fill(cr);
    }
    c.save_png(data_dir + "sea.png");
}

void drifting_clouds(const std::string& data_dir)
{
    const int widths[] = {180, 240, 300, 220, 340};
    const int heights[] = {90, 110, 130, 80, 140};
    for (int i = 0; i < 5; ++i) {
        Canvas c(widths[i], heights[i]);
        // leave a few pixels round the rim so the outline is not cut
        draw_cloud(c.cr(), 6, 6, widths[i] - 12, heights[i] - 12, 40 + i, palette::white, palette::cloud_shade, 3);
        c.save_png(data_dir + "clouds/" + std::to_string(i + 2) + ".png");
    }
}

}  // namespace

void draw_day_sky(const std::string& data_dir)
{
    background(data_dir);
    cloud_layer(data_dir);
    sea_layer(data_dir);
    drifting_clouds(data_dir);
}

}  // namespace art
