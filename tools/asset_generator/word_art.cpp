// word_art.cpp — the words of the HUD, the score display, the final-score screen and the
// loading frame, in white DejaVu Sans Bold with an ink rim. Each is sized for where the game
// draws it: the HUD words end before the number or bar that follows them, and their baselines
// line up with the numbers the game writes beside them. The final-score word stands on a plate,
// since the game draws it at the point of the fly hint and over it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

struct Word {
    const char* file;
    const char* text;
    double size;    // largest type size
    int max_width;  // the image may not be wider than this
    int height;
    int baseline;  // row of the text's baseline
    Rgb fill;
};

// The visible pixels of a canvas: columns left..right and rows top..bottom, right and bottom
// excluded.
struct Box {
    int left, top, right, bottom;
};

Box visible_box(const Canvas& c)
{
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    Box box{c.width(), c.height(), 0, 0};
    for (int y = 0; y < c.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < c.width(); ++x)
            if (row[x] >> 24) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    }
    return box;
}

TextStyle fitted_style(const Word& w, int& pad)
{
    TextStyle style;
    style.size = w.size;
    style.fill = w.fill;
    style.rim_width = std::max(3.0, w.size / 6);
    pad = static_cast<int>(std::ceil(style.rim_width / 2)) + 2;
    Canvas probe(1, 1);
    while (text_width(probe.cr(), w.text, style) + 2 * pad > w.max_width && style.size > 8) {
        style.size -= 0.5;
        style.rim_width = std::max(3.0, style.size / 6);
    }
    return style;
}

// The lettering with its soft drop shadow, the left end of the baseline at (x, y).
void letters(cairo_t* cr, const char* text, double x, double y, const TextStyle& style)
{
    TextStyle shadow = style;
    shadow.fill = palette::ink;
    shadow.rim = palette::ink;
    cairo_push_group(cr);
    draw_text(cr, text, x + 1, y + 2, shadow);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    draw_text(cr, text, x, y, style);
}

// Saves the word and returns where its visible pixels lie.
Box make_word(const std::string& data_dir, const Word& w)
{
    int pad = 0;
    const TextStyle style = fitted_style(w, pad);
    Canvas probe(1, 1);
    const int width = static_cast<int>(std::ceil(text_width(probe.cr(), w.text, style))) + 2 * pad;
    Canvas c(width, w.height);
    letters(c.cr(), w.text, pad, w.baseline, style);
    c.save_png(data_dir + w.file);
    return visible_box(c);
}

// The final score's word on a plate like a key cap: a cream face over a violet edge, outlined in
// ink, with a lilac band along the face's foot. The plate reaches a few pixels past every
// visible pixel of the fly hint, which is drawn at the same point, so the hint never shows
// through; the face is left plain from x 150 on, where the game prints the score in dark green
// or red on the word's baseline, and two sparkles finish its far end.
void make_final_score(const std::string& data_dir, const Word& w, const Box& hint)
{
    constexpr double margin = 6, edge = 7, radius = 10, shadow = 3;
    const double left = 1.5, top = 1.5;  // the ink line lies wholly inside the image
    const double right = std::max<double>(hint.right + margin, w.max_width + 200);
    const double bottom = hint.bottom + margin;
    Canvas c(static_cast<int>(std::ceil(right + 1.5 + shadow)), static_cast<int>(std::ceil(bottom + 1.5 + shadow)));
    cairo_t* cr = c.cr();
    rounded_rectangle(cr, left + shadow, top + shadow, right - left, bottom - top, radius);
    set_colour(cr, palette::ink, 0.3);
    cairo_fill(cr);
    rounded_rectangle(cr, left, top, right - left, bottom - top, radius);
    fill_outlined(cr, hex(0x8d7bd6), 3);
    const double face_bottom = bottom - edge;
    rounded_rectangle(cr, left, top, right - left, face_bottom - top, radius);
    const double label_bottom = w.baseline + 9;  // below the score's descenders
    cairo_pattern_t* face = cairo_pattern_create_linear(0, top, 0, label_bottom);
    const Rgb light = hex(0xfffaea), warm = hex(0xffedc2);
    cairo_pattern_add_color_stop_rgb(face, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(face, 1, warm.r, warm.g, warm.b);
    cairo_set_source(cr, face);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    // The band frames the line of text above it.
    cairo_save(cr);
    rounded_rectangle(cr, left, top, right - left, face_bottom - top, radius);
    cairo_clip(cr);
    cairo_rectangle(cr, left, label_bottom, right - left, face_bottom - label_bottom);
    set_colour(cr, hex(0xd9d0f7));
    cairo_fill_preserve(cr);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    rounded_rectangle(cr, left, top, right - left, face_bottom - top, radius);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (const auto& star : {std::pair{right - 24, 13.0}, std::pair{right - 42, 19.0}}) {
        const double r = star.second < 16 ? 7 : 4.5;
        sparkle(cr, star.first, star.second, r + 2, palette::ink);
        sparkle(cr, star.first, star.second, r, palette::sun_yellow);
    }
    int pad = 0;
    const TextStyle style = fitted_style(w, pad);
    letters(cr, w.text, left + pad + 5, w.baseline, style);
    c.save_png(data_dir + w.file);
}

}  // namespace

void draw_words(const std::string& data_dir)
{
    const Rgb white = palette::white, yellow = palette::sun_yellow;
    const Word words[] = {
        // drawn at (320, 5); the progress bar starts at x 400
        {"text/word_time.png", "Time", 18, 76, 24, 19, white},
        // drawn at (10, 5); the score follows at x 100 on the baseline y 20
        {"text/word_score.png", "Score", 18, 88, 24, 16, white},
        // drawn at (825, 705); the stored best follows at x 955 on the baseline y 730
        {"text/word_high-score.png", "High Score", 18, 128, 30, 24, white},
        // drawn at (300, 350) under the final score
        {"text/word_esc.png", "Press Esc to leave the game", 28, 520, 40, 30, white},
        // drawn at (400, 100) on the title picture while the song is prepared
        {"text/word_loading.png", "Loading...", 40, 300, 56, 42, white},
        // bottom-left at (0, 485), just under the boost meter
        {"boost/word.png", "BOOST", 13, 52, 22, 16, yellow},
    };
    for (const Word& w : words) make_word(data_dir, w);
    // drawn at (300, 100) while the ground is calm enough to fly
    const Box hint = make_word(data_dir, {"text/word_to-fly.png", "Double-tap Space to fly!", 28, 480, 40, 30, yellow});
    // drawn at (300, 100) over the fly hint; the lettering ends before the final score at x 450,
    // which is written on the baseline y 120
    make_final_score(data_dir, {"text/word_final-score.png", "Final Score", 19, 140, 0, 20, palette::pimber_orange},
                     hint);
}

}  // namespace art
