// boost_art.cpp — the boost meter: a glass tube (outline) over a warm gradient fill that the game
// stretches from 214 px up to 325 px, a sheen stretched the same way, and the marker that rides
// the top of the charge. All four are drawn from their bottom-left corner at x 3: the fill's
// bottom at y 458, the tube's at y 460, and the marker's from y 475 (empty) up to 175 (full).
#include <cmath>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

constexpr int meter_width = 44;
constexpr int outline_height = 342;  // from y 118 to 460: room for the full 325-px fill above y 458
constexpr int fill_height = 214;
constexpr double inner_left = 6, inner_right = 38;

void outline(const std::string& data_dir)
{
    Canvas c(meter_width, outline_height);
    cairo_t* cr = c.cr();
    rounded_rectangle(cr, 2, 2, meter_width - 4, outline_height - 4, 12);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    set_colour(cr, palette::white, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    rounded_rectangle(cr, 5, 5, meter_width - 10, outline_height - 10, 9);
    set_colour(cr, palette::ink, 0.5);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // ticks at each quarter of the charge, on the tube's right side
    for (int q = 1; q < 4; ++q) {
        const double y = outline_height - 2 - 325.0 * q / 4;
        cairo_move_to(cr, meter_width - 12, y);
        cairo_line_to(cr, meter_width - 5, y);
    }
    set_colour(cr, palette::ink, 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    c.save_png(data_dir + "boost/outline.png");
}

void fill(const std::string& data_dir)
{
    Canvas c(meter_width, fill_height);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, fill_height, 0, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, palette::pink.r, palette::pink.g, palette::pink.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, palette::pimber_orange.r, palette::pimber_orange.g,
                                     palette::pimber_orange.b);
    cairo_pattern_add_color_stop_rgb(g, 1, palette::sun_yellow.r, palette::sun_yellow.g, palette::sun_yellow.b);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, inner_left, 0, inner_right - inner_left, fill_height);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // a darker edge on the right gives the liquid some roundness
    cairo_rectangle(cr, inner_right - 6, 0, 6, fill_height);
    set_colour(cr, hex(0xb8323f), 0.25);
    cairo_fill(cr);
    c.save_png(data_dir + "boost/fill.png");
}

void sheen(const std::string& data_dir)
{
    Canvas c(meter_width, fill_height);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, inner_left + 4, 0, 5, fill_height);
    set_colour(cr, palette::white, 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, inner_left + 12, 0, 2, fill_height);
    set_colour(cr, palette::white, 0.3);
    cairo_fill(cr);
    c.save_png(data_dir + "boost/sheen.png");
}

void marker(const std::string& data_dir)
{
    // 58 x 34: a bright bar across the tube, centred 17 px above the drawn corner (so it sits on
    // the fill's bottom at y 458 when the meter is empty), and a pointer on the right.
    Canvas c(58, 34);
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(22, 17, 2, 22, 17, 26);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, 46, 34);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    rounded_rectangle(cr, 3, 13, 38, 8, 4);
    fill_outlined(cr, palette::white, 2.5);
    cairo_move_to(cr, 44, 17);
    cairo_line_to(cr, 56, 9);
    cairo_line_to(cr, 56, 25);
    cairo_close_path(cr);
    fill_outlined(cr, palette::sun_yellow, 2.5);
    c.save_png(data_dir + "boost/top.png");
}

}  // namespace

void draw_boost_meter(const std::string& data_dir)
{
    outline(data_dir);
    fill(data_dir);
    marker(data_dir);
    sheen(data_dir);
}

}  // namespace art
