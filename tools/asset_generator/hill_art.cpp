// hill_art.cpp — the ground texture: two bands of 512 rows, 1026 px wide. A terrain strip of
// height h shows the lowest h rows of its band, so the rows run from bright crest grass at the
// top through deeper meadow to a strip of earth at the bottom edge. The game shows band A for the
// first 1024 px of every 2048 px of song and band B for the second, so the texture is painted as
// one meadow that loops every 2048 px and folded into the bands: band A holds its columns 0..1023
// and band B its columns 1024..2047. Each band's columns 1024 and 1025 carry on into the other
// band's first two columns, which a 2 px strip starting just below 1024 reaches. The meadow
// shades from band A's fresher green to band B's sunnier one and back, so neither join shows.
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

constexpr int loop = 2048;  // the meadow's period in song pixels
constexpr int band_width = 1024;
constexpr int extra = 2;  // columns a strip may read past 1024
constexpr int rows = 512;

double wave(double x, int cycles, double phase) { return std::sin(x * 2 * M_PI * cycles / loop + phase); }

// How far the meadow has turned from band A's look (0, at A's middle) to band B's (1, at B's).
double sunniness(double x) { return 0.5 - 0.5 * std::cos(2 * M_PI * (x - band_width / 2.0) / loop); }

cairo_pattern_t* depth_gradient(bool sunny)
{
    // Green nearly all the way down, brightest in the top rows (the crests of high hills),
    // so every hill reads as a grassy slope; only the lowest rows turn to earth.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, rows);
    const Rgb crest = sunny ? hex(0xa4e86c) : hex(0x9be870);
    const Rgb middle = sunny ? hex(0x74c94f) : hex(0x6cc551);
    const Rgb low = sunny ? hex(0x4fa442) : hex(0x47a246);
    const Rgb earth = sunny ? hex(0x83603a) : hex(0x7e5a3a);
    cairo_pattern_add_color_stop_rgb(g, 0, crest.r, crest.g, crest.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(g, 0.86, low.r, low.g, low.b);
    cairo_pattern_add_color_stop_rgb(g, 0.93, earth.r, earth.g, earth.b);
    cairo_pattern_add_color_stop_rgb(g, 1, earth.r * 0.8, earth.g * 0.8, earth.b * 0.8);
    return g;
}

// Calls draw(x) at x and at its copies one loop to either side, so that details near either end
// of the loop carry on across it.
template <typename Draw>
void wrapped(double x, Draw draw)
{
    for (double shift : {-static_cast<double>(loop), 0.0, static_cast<double>(loop)}) draw(x + shift);
}

void meadow(cairo_t* cr)
{
    cairo_pattern_t* fresh = depth_gradient(false);
    cairo_set_source(cr, fresh);
    cairo_paint(cr);
    cairo_pattern_destroy(fresh);
    // The sunny meadow over it, as strong as the sunniness at each column.
    cairo_pattern_t* sunny = depth_gradient(true);
    cairo_pattern_t* weight = cairo_pattern_create_linear(0, 0, loop, 0);
    for (int i = 0; i <= 64; ++i) {
        const double t = i / 64.0;
        cairo_pattern_add_color_stop_rgba(weight, t, 0, 0, 0, sunniness(t * loop));
    }
    cairo_set_source(cr, sunny);
    cairo_mask(cr, weight);
    cairo_pattern_destroy(weight);
    cairo_pattern_destroy(sunny);

    // Soft wavy bands of lighter grass, whole waves across the loop.
    for (int i = 0; i < 5; ++i) {
        const double y0 = 40 + i * 85;
        cairo_move_to(cr, 0, y0);
        for (int x = 0; x <= loop; x += 4) cairo_line_to(cr, x, y0 + 10 * wave(x, 5 + 2 * i, i) + 4 * wave(x, 21, i));
        for (int x = loop; x >= 0; x -= 4)
            cairo_line_to(cr, x, y0 + 22 + 10 * wave(x, 5 + 2 * i, i + 0.4) + 4 * wave(x, 21, i));
        cairo_close_path(cr);
        set_colour(cr, palette::white, 0.08);
        cairo_fill(cr);
    }
    Scatter s(17);
    for (int i = 0; i < 2800; ++i) {  // grass tufts
        const double x = s.range(0, loop), y = s.range(6, 440);
        const double h = s.range(5, 10), lean = s.range(-1, 1);
        wrapped(x, [&](double at) {
            cairo_move_to(cr, at - 3, y);
            cairo_line_to(cr, at - 2, y - h * 0.7);
            cairo_move_to(cr, at, y);
            cairo_line_to(cr, at + lean, y - h);
            cairo_move_to(cr, at + 3, y);
            cairo_line_to(cr, at + 2.5, y - h * 0.6);
        });
        set_colour(cr, i % 3 ? palette::grass_dark : hex(0xc8f59a), 0.55);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    const Rgb petals[] = {palette::white, palette::sun_yellow, palette::pink, hex(0xb48cff)};
    for (int i = 0; i < 320; ++i) {  // flowers, with orange hearts where the meadow is sunny
        const double x = s.range(0, loop), y = s.range(10, 430);
        const bool sunny = sunniness(x) > 0.5;
        wrapped(x, [&](double at) {
            for (int k = 0; k < 5; ++k) {
                const double a = k * 2 * M_PI / 5;
                cairo_new_sub_path(cr);
                cairo_arc(cr, at + 3 * std::cos(a), y + 3 * std::sin(a), 2.3, 0, 2 * M_PI);
            }
        });
        set_colour(cr, petals[i % 4]);
        cairo_fill(cr);
        wrapped(x, [&](double at) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, at, y, 1.6, 0, 2 * M_PI);
        });
        set_colour(cr, sunny ? hex(0xff8c42) : palette::sun_yellow);
        cairo_fill(cr);
    }
    for (int i = 0; i < 180; ++i) {  // pebbles in the earth
        const double x = s.range(0, loop), y = s.range(482, 508);
        const double rx = s.range(3, 7), ry = s.range(2, 4);
        wrapped(x, [&](double at) { ellipse(cr, at, y, rx, ry); });
        set_colour(cr, hex(0x5a3d28), 0.6);
        cairo_fill(cr);
    }
}

}  // namespace

void draw_hill_texture(const std::string& data_dir)
{
    Canvas whole(loop, rows);
    meadow(whole.cr());
    cairo_surface_flush(whole.surface());
    const unsigned char* from = cairo_image_surface_get_data(whole.surface());
    const int from_stride = cairo_image_surface_get_stride(whole.surface());

    Canvas c(band_width + extra, 2 * rows);
    cairo_surface_flush(c.surface());
    unsigned char* to = cairo_image_surface_get_data(c.surface());
    const int to_stride = cairo_image_surface_get_stride(c.surface());
    for (int band = 0; band < 2; ++band)
        for (int y = 0; y < rows; ++y) {
            const auto* source = reinterpret_cast<const std::uint32_t*>(from + y * from_stride);
            auto* target = reinterpret_cast<std::uint32_t*>(to + (band * rows + y) * to_stride);
            for (int x = 0; x < band_width + extra; ++x) target[x] = source[(band * band_width + x) % loop];
        }
    cairo_surface_mark_dirty(c.surface());
    c.save_png(data_dir + "hill.png");
}

}  // namespace art
