/*
 * Implements the drawing helpers declared in paint.h on top of cairo. Helpers either only add
 * sub-paths (rounded_rectangle, ellipse) and leave filling to the caller, or build a path and
 * consume it at once by filling and stroking (fill_outlined, sparkle, draw_text). Font changes are
 * wrapped in save/restore so they do not leak into the caller's context. draw_cloud renders its
 * passes into a group so the finished cloud takes one alpha. Scatter is a small xorshift generator
 * whose fixed seeds make every image repeatable.
 */
#include "tools/asset_generator/paint.h"

#include <cmath>

namespace art {

void set_colour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// The fill is painted first and the ink stroke over it, so half the line width overlaps the fill's
// edge; the stroke consumes the path.
void fill_outlined(cairo_t* cr, Rgb fill, double line_width, double alpha)
{
    set_colour(cr, fill, alpha);
    cairo_fill_preserve(cr);
    set_colour(cr, palette::ink, alpha);
    cairo_set_line_width(cr, line_width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void rounded_rectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    // Four quarter arcs run clockwise from the top-right corner, and cairo joins each arc to the
    // previous one with a straight segment; those segments form the four edges.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    // Only the arc is added under the scaled matrix. The path survives the restore in device
    // space, so a later stroke uses an unscaled line width.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void draw_cloud(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed, Rgb fill, Rgb shade,
                double rim_width, double alpha)
{
    // Overlapping circles along a flat base: big in the middle, smaller towards the ends.
    // Painting all of them in the rim colour first, a little larger, outlines their union.
    Scatter s(seed);
    // The cloud gets one more puff per 70 px of width. A 198-wide box gives 3 + 2 = 5 puffs, at t
    // = 0.1, 0.3, 0.5, 0.7 and 0.9.
    const int bumps = 3 + static_cast<int>(w / 70);
    struct Puff {
        double cx, cy, r;
    };
    Puff puffs[32];
    int count = 0;
    // The array holds 32 puffs, so boxes 2100 px wide or more stop adding puffs at 32.
    for (int i = 0; i < bumps && count < 32; ++i) {
        const double t = (i + 0.5) / bumps;
        const double bulge = std::sin(t * M_PI);
        // The radius grows with sin(tπ). At h = 111 the middle puff is about 111 × 0.48 ≈ 53, the
        // outer ones about 111 × 0.33 ≈ 37, each times a 0.88–1 jitter.
        const double r = h * (0.26 + 0.22 * bulge) * s.range(0.88, 1.0);
        // Each centre lies in [x + r, x + w − r] for its own radius, so before the ±4 jitter every
        // puff stays inside the box horizontally.
        const double cx = x + r + (w - 2 * r) * t + s.range(-4, 4);
        puffs[count++] = {cx, y + h - r * 0.95, r};
    }
    // Building the cloud in a group and painting it once with alpha keeps overlapping puffs from
    // stacking their transparency.
    cairo_push_group(cr);
    // Pass 0 paints every circle grown by rim_width in ink, and pass 1 paints the shade circles
    // over it. Pass 2 adds smaller fill circles shifted up-left, leaving a shade crescent at lower
    // right and an ink rim round the union.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < count; ++i) {
            const Puff& p = puffs[i];
            if (pass == 0) {
                set_colour(cr, palette::ink);
                cairo_arc(cr, p.cx, p.cy, p.r + rim_width, 0, 2 * M_PI);
            } else if (pass == 1) {
                set_colour(cr, shade);
                cairo_arc(cr, p.cx, p.cy, p.r, 0, 2 * M_PI);
            } else {
                set_colour(cr, fill);
                cairo_arc(cr, p.cx - p.r * 0.08, p.cy - p.r * 0.12, p.r * 0.86, 0, 2 * M_PI);
            }
            cairo_fill(cr);
        }
        if (pass == 0) {  // a flat base under the puffs
            set_colour(cr, palette::ink);
            // The base spans from the first to the last puff centre and is 0.3 h tall with corner
            // radius 0.15 h, so its ends are half circles. The ink copy is widened by rim_width on
            // every side.
            rounded_rectangle(cr, puffs[0].cx - rim_width, y + h - h * 0.3 - rim_width,
                              puffs[count - 1].cx - puffs[0].cx + 2 * rim_width, h * 0.3 + 2 * rim_width, h * 0.15);
            cairo_fill(cr);
        } else if (pass == 1) {
            set_colour(cr, shade);
            rounded_rectangle(cr, puffs[0].cx, y + h - h * 0.3, puffs[count - 1].cx - puffs[0].cx, h * 0.3, h * 0.15);
            cairo_fill(cr);
        }
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void sparkle(cairo_t* cr, double x, double y, double r, Rgb colour, double alpha)
{
    cairo_move_to(cr, x, y - r);
    // Both control points of each side sit 0.15 r from the centre on a diagonal, pulling the sides
    // in towards the middle.
    cairo_curve_to(cr, x + r * 0.15, y - r * 0.15, x + r * 0.15, y - r * 0.15, x + r, y);
    cairo_curve_to(cr, x + r * 0.15, y + r * 0.15, x + r * 0.15, y + r * 0.15, x, y + r);
    cairo_curve_to(cr, x - r * 0.15, y + r * 0.15, x - r * 0.15, y + r * 0.15, x - r, y);
    cairo_curve_to(cr, x - r * 0.15, y - r * 0.15, x - r * 0.15, y - r * 0.15, x, y - r);
    cairo_close_path(cr);
    set_colour(cr, colour, alpha);
    cairo_fill(cr);
}

static void select_font(cairo_t* cr, const TextStyle& style)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

double text_width(cairo_t* cr, const std::string& text, const TextStyle& style)
{
    cairo_save(cr);
    select_font(cr, style);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_restore(cr);
    // This is the advance width, not the ink extent, so the rim is not counted.
    return e.x_advance;
}

void draw_text(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style)
{
    cairo_save(cr);
    select_font(cr, style);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The rim is stroked first and the fill is painted over the same path, so only the outer half
    // of rim_width shows beyond the glyphs.
    if (style.rim_width > 0) {
        set_colour(cr, style.rim);
        cairo_set_line_width(cr, style.rim_width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    set_colour(cr, style.fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_text_centred(cairo_t* cr, const std::string& text, double cx, double y, const TextStyle& style)
{
    draw_text(cr, text, cx - text_width(cr, text, style) / 2, y, style);
}

double Scatter::next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 of the 32 state bits, divided by 2^24, give a value in [0, 1) in steps of 2^-24.
    return (state_ >> 8) / 16777216.0;
}

}  // namespace art
