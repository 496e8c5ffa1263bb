// glass_art.cpp — the glass plane: a floating pane held by two caps, intact and then in four
// stages of shattering. The game anchors the 256 x 256 frame by its bottom-left corner 90 px left
// of and 75 px below the plane's draw point, so the draw point falls on frame pixel (90, 181).
// A pimber meets the plane with its feet from 128 px above that point to 50 px below it, and its
// body is 77 px tall: the body touches the plane exactly while it overlaps the band from 128 to
// 27 px above the point. The pane fills that band (rows 53..154) across columns 90..154, the 64 px
// the hit test feels, so the glass is struck where it is drawn; the caps that hold it stand a few
// pixels beyond each end, and the pane floats clear of the ground at its point.
#include <cmath>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

constexpr int size = 256;
constexpr double point_row = size - 75;  // the plane's draw point
constexpr double pane_left = 90, pane_right = 154;
constexpr double pane_top = point_row - 128, pane_bottom = point_row - 27;
constexpr double pane_height = pane_bottom - pane_top;

struct Shard {
    double x, y;          // centre when the pane is whole
    double vx, vy, spin;  // flight per stage
    double r;
    int corners;
    double seed_angle;
};

void pane_fill(cairo_t* cr, double alpha)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(pane_left, pane_top, pane_right, pane_bottom);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.85, 0.97, 1, 0.75 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.5, palette::glass.r, palette::glass.g, palette::glass.b, 0.55 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.55, 0.8, 0.95, 0.7 * alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void caps(cairo_t* cr, double alpha)
{
    // Planes float at the height the music gives them, so the pane has no stand: a violet cap
    // at each end holds the glass.
    rounded_rectangle(cr, pane_left - 5, pane_top - 6, pane_right - pane_left + 10, 12, 5);
    fill_outlined(cr, hex(0x8d7bd6), 2.5, alpha);
    rounded_rectangle(cr, pane_left - 5, pane_bottom - 6, pane_right - pane_left + 10, 12, 5);
    fill_outlined(cr, hex(0x8d7bd6), 2.5, alpha);
}

void intact(cairo_t* cr)
{
    rounded_rectangle(cr, pane_left, pane_top, pane_right - pane_left, pane_bottom - pane_top, 6);
    pane_fill(cr, 1);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // two bright diagonal glints
    cairo_save(cr);
    rounded_rectangle(cr, pane_left, pane_top, pane_right - pane_left, pane_bottom - pane_top, 6);
    cairo_clip(cr);
    set_colour(cr, palette::white, 0.85);
    cairo_set_line_width(cr, 8);
    cairo_move_to(cr, pane_left - 10, pane_top + 58);
    cairo_line_to(cr, pane_right + 10, pane_top + 16);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, pane_left - 10, pane_top + 72);
    cairo_line_to(cr, pane_right + 10, pane_top + 30);
    cairo_stroke(cr);
    set_colour(cr, palette::white, 0.6);
    cairo_set_line_width(cr, 4);
    cairo_move_to(cr, pane_left + 8, pane_bottom - 12);
    cairo_line_to(cr, pane_left + 8, pane_bottom - 30);
    cairo_stroke(cr);
    cairo_restore(cr);
    // an inner frame line
    rounded_rectangle(cr, pane_left + 4, pane_top + 4, pane_right - pane_left - 8, pane_bottom - pane_top - 8, 4);
    set_colour(cr, palette::white, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    caps(cr, 1);
}

void shard_path(cairo_t* cr, const Shard& s)
{
    for (int i = 0; i < s.corners; ++i) {
        const double a = s.seed_angle + i * 2 * M_PI / s.corners;
        const double r = s.r * (0.6 + 0.4 * std::fabs(std::sin(a * 3.1 + s.seed_angle)));
        const double x = r * std::cos(a), y = r * std::sin(a) * 1.4;
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void shattered(cairo_t* cr, int stage)
{
    // Stage 1 shows the pane cracking with a burst of sparkle; stages 2 to 4 fling the pieces
    // forward and down, fading as they go.
    const double t = stage - 1;  // 0..3
    caps(cr, 1 - t / 3.5);

    Scatter rand(5);
    const double alpha = 1 - t * 0.28;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 2; ++col) {
            Shard s;
            s.x = pane_left + 16 + col * 32 + rand.range(-5, 5);
            s.y = pane_top + 11 + row * 20 + rand.range(-3, 3);
            s.vx = rand.range(6, 24) + (s.y < pane_top + pane_height / 2 ? 6 : 0);
            s.vy = rand.range(-14, 6) + row * 2;
            s.spin = rand.range(-0.8, 0.8);
            s.r = rand.range(8, 13);
            s.corners = 3 + static_cast<int>(rand.range(0, 2.99));
            s.seed_angle = rand.range(0, 6.28);
            cairo_save(cr);
            // pieces fall a little faster each stage
            cairo_translate(cr, s.x + s.vx * t, s.y + s.vy * t + 4 * t * t);
            cairo_rotate(cr, s.spin * t);
            const double shrink = stage == 1 ? 1.0 : 1 - t * 0.15;
            cairo_scale(cr, shrink, shrink);
            shard_path(cr, s);
            set_colour(cr, palette::glass, 0.7 * alpha);
            cairo_fill_preserve(cr);
            set_colour(cr, palette::ink, alpha);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_move_to(cr, -s.r * 0.4, -s.r * 0.2);
            cairo_line_to(cr, s.r * 0.2, -s.r * 0.5);
            set_colour(cr, palette::white, alpha);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
    if (stage <= 2) {  // the flash of the impact
        const double cx = (pane_left + pane_right) / 2, cy = pane_top + pane_height / 2;
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 60 + 30 * t);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.8 - 0.4 * t);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4 + 0.3;
            const double r0 = 30 + 20 * t, r1 = 55 + 30 * t;
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        }
        set_colour(cr, palette::sun_yellow, 1 - 0.5 * t);
        cairo_set_line_width(cr, 4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
}

}  // namespace

void draw_glass_frames(const std::string& data_dir)
{
    for (int n = 0; n < 5; ++n) {
        Canvas c(size, size);
        if (n == 0)
            intact(c.cr());
        else
            shattered(c.cr(), n);
        c.save_png(data_dir + "glass/glass" + std::to_string(n) + ".png");
    }
}

}  // namespace art
