// menu_art.cpp — the clickable cloud buttons (230 x 153, normal and hover) and the tutorial
// bubbles (82 x 83), a round badge whose tail points down-left at what it explains.
#include <cmath>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

void cloud_button(const std::string& data_dir, const std::string& base, const char* word, bool hover)
{
    Canvas c(230, 153);
    cairo_t* cr = c.cr();
    if (hover) {
        // A warm glow behind the lit cloud, an ellipse that fades out before the image's edges.
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0.15, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.9, 0.4, 0.7);
        cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 0.9, 0.4, 0.3);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.9, 0.4, 0);
        cairo_matrix_t to_unit;  // pattern space: the ellipse is the unit circle
        cairo_matrix_init_scale(&to_unit, 1 / 112.0, 1 / 74.0);
        cairo_matrix_translate(&to_unit, -115, -77);
        cairo_pattern_set_matrix(g, &to_unit);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    // A little smaller in its normal state, so the hover image seems to swell under the pointer.
    const double inset = hover ? 8 : 16;
    draw_cloud(cr, inset, inset + 6, 230 - 2 * inset, 153 - 2 * inset - 10, 90, hover ? hex(0xfff6c9) : palette::white,
               hover ? hex(0xffd98a) : palette::cloud_shade, 3.5);
    TextStyle style;
    style.size = hover ? 34 : 31;
    style.fill = hover ? palette::pimber_orange : hex(0x5fb8f0);
    style.rim_width = 5;
    draw_text_centred(cr, word, 115, 100, style);
    c.save_png(data_dir + base + (hover ? "1" : "0") + ".png");
}

void bubble(const std::string& data_dir, bool hover)
{
    Canvas c(82, 83);
    cairo_t* cr = c.cr();
    const double cx = 45, cy = 38, r = hover ? 32 : 29;
    // the tail, pointing down-left
    cairo_move_to(cr, cx - r * 0.55, cy + r * 0.5);
    cairo_line_to(cr, 6, 78);
    cairo_line_to(cr, cx - r * 0.05, cy + r * 0.8);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    set_colour(cr, hover ? palette::sun_yellow : hex(0x7fd4ff));
    cairo_fill(cr);
    ellipse(cr, cx - 10, cy - 14, 10, 5);
    set_colour(cr, palette::white, 0.6);
    cairo_fill(cr);
    TextStyle style;
    style.size = hover ? 40 : 36;
    style.fill = palette::white;
    style.rim_width = 5;
    draw_text_centred(cr, hover ? "!" : "?", cx, cy + style.size * 0.36, style);
    c.save_png(data_dir + "menu/bubble" + (hover ? "1" : "0") + ".png");
}

}  // namespace

void draw_menu_buttons(const std::string& data_dir)
{
    const struct {
        const char* base;
        const char* word;
    } buttons[] = {{"menu/cloud_play", "Play"},
                   {"menu/cloud_tutorial", "Tutorial"},
                   {"menu/cloud_credits", "Credits"},
                   {"menu/cloud_back", "Back"}};
    for (const auto& b : buttons) {
        cloud_button(data_dir, b.base, b.word, false);
        cloud_button(data_dir, b.base, b.word, true);
    }
    bubble(data_dir, false);
    bubble(data_dir, true);
}

}  // namespace art
