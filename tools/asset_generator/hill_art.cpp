// hill_art.cpp — the ground texture: two bands of 512 rows, 1026 px wide. A terrain strip of
// height h shows the lowest h rows of its band, so the rows run from bright crest grass at the
// top through deeper meadow to a strip of earth at the bottom edge; the second band is a
// sunnier meadow, and the ground alternates between them every 1024 px of song. Columns 1024 and 1025 repeat columns 0 and 1, so strips that
// start just below 1024 join the next period seamlessly.
#include <cmath>
#include <cstring>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

constexpr double period = 1024;

double wave(double x, int cycles, double phase) { return std::sin(x * 2 * M_PI * cycles / period + phase); }

void band(cairo_t* cr, double top, bool second) {
    // Green nearly all the way down, brightest in the top rows (the crests of high hills),
    // so every hill reads as a grassy slope; only the lowest rows turn to earth.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + 512);
    const Rgb crest = second ? hex(0xa4e86c) : hex(0x9be870);
    const Rgb middle = second ? hex(0x74c94f) : hex(0x6cc551);
    const Rgb low = second ? hex(0x4fa442) : hex(0x47a246);
    const Rgb earth = second ? hex(0x83603a) : hex(0x7e5a3a);
    cairo_pattern_add_color_stop_rgb(g, 0, crest.r, crest.g, crest.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(g, 0.86, low.r, low.g, low.b);
    cairo_pattern_add_color_stop_rgb(g, 0.93, earth.r, earth.g, earth.b);
    cairo_pattern_add_color_stop_rgb(g, 1, earth.r * 0.8, earth.g * 0.8, earth.b * 0.8);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, top, period + 2, 512);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Soft wavy bands of lighter grass, whole waves across the period so the texture loops.
    for (int i = 0; i < 5; ++i) {
        const double y0 = top + 40 + i * 85;
        cairo_move_to(cr, 0, y0);
        for (int x = 0; x <= static_cast<int>(period) + 2; x += 4)
            cairo_line_to(cr, x, y0 + 10 * wave(x, 3 + i, i) + 4 * wave(x, 11, i));
        for (int x = static_cast<int>(period) + 2; x >= 0; x -= 4)
            cairo_line_to(cr, x, y0 + 22 + 10 * wave(x, 3 + i, i + 0.4) + 4 * wave(x, 11, i));
        cairo_close_path(cr);
        set_colour(cr, palette::white, 0.08);
        cairo_fill(cr);
    }
    Scatter s(second ? 71 : 17);
    for (int i = 0; i < 1400; ++i) {  // grass tufts
        const double x = s.range(4, period - 4), y = top + s.range(6, 440);
        const double h = s.range(5, 10);
        cairo_move_to(cr, x - 3, y);
        cairo_line_to(cr, x - 2, y - h * 0.7);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + s.range(-1, 1), y - h);
        cairo_move_to(cr, x + 3, y);
        cairo_line_to(cr, x + 2.5, y - h * 0.6);
        set_colour(cr, i % 3 ? palette::grass_dark : hex(0xc8f59a), 0.55);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    const Rgb petals[] = {palette::white, palette::sun_yellow, palette::pink, hex(0xb48cff)};
    for (int i = 0; i < 160; ++i) {  // flowers
        const double x = s.range(8, period - 8), y = top + s.range(10, 430);
        const Rgb p = petals[(i + (second ? 1 : 0)) % 4];
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            cairo_arc(cr, x + 3 * std::cos(a), y + 3 * std::sin(a), 2.3, 0, 2 * M_PI);
        }
        set_colour(cr, p);
        cairo_fill(cr);
        cairo_arc(cr, x, y, 1.6, 0, 2 * M_PI);
        set_colour(cr, second ? hex(0xff8c42) : palette::sun_yellow);
        cairo_fill(cr);
    }
    for (int i = 0; i < 90; ++i) {  // pebbles in the earth
        const double x = s.range(10, period - 10), y = top + s.range(482, 508);
        ellipse(cr, x, y, s.range(3, 7), s.range(2, 4));
        set_colour(cr, hex(0x5a3d28), 0.6);
        cairo_fill(cr);
    }
}

}  // namespace

void draw_hill_texture(const std::string& data_dir) {
    Canvas c(1026, 1024);
    band(c.cr(), 0, false);
    band(c.cr(), 512, true);
    // Make the two extra columns equal to columns 0 and 1, so the texture loops exactly.
    cairo_surface_flush(c.surface());
    unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    for (int y = 0; y < 1024; ++y) {
        unsigned char* row = data + y * stride;
        std::memcpy(row + 1024 * 4, row, 2 * 4);
    }
    cairo_surface_mark_dirty(c.surface());
    c.save_png(data_dir + "hill.png");
}

}  // namespace art
