// word_art.cpp — the words of the HUD, the score display, the final-score screen and the
// loading frame, in white DejaVu Sans Bold with an ink rim. Each is sized for where the game
// draws it: the HUD words end before the number or bar that follows them, and their baselines
// line up with the numbers the game writes beside them.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

struct Word {
    const char* file;
    const char* text;
    double size;        // largest type size
    int max_width;      // the image may not be wider than this
    int height;
    int baseline;       // row of the text's baseline
    Rgb fill;
};

void make_word(const std::string& data_dir, const Word& w) {
    TextStyle style;
    style.size = w.size;
    style.fill = w.fill;
    style.rim_width = std::max(3.0, w.size / 6);
    const int pad = static_cast<int>(std::ceil(style.rim_width / 2)) + 2;
    Canvas probe(1, 1);
    while (text_width(probe.cr(), w.text, style) + 2 * pad > w.max_width && style.size > 8) {
        style.size -= 0.5;
        style.rim_width = std::max(3.0, style.size / 6);
    }
    const int width = static_cast<int>(std::ceil(text_width(probe.cr(), w.text, style))) + 2 * pad;
    Canvas c(width, w.height);
    TextStyle shadow = style;  // a soft drop shadow under the letters
    shadow.fill = palette::ink;
    shadow.rim = palette::ink;
    cairo_push_group(c.cr());
    draw_text(c.cr(), w.text, pad + 1, w.baseline + 2, shadow);
    cairo_pop_group_to_source(c.cr());
    cairo_paint_with_alpha(c.cr(), 0.35);
    draw_text(c.cr(), w.text, pad, w.baseline, style);
    c.save_png(data_dir + w.file);
}

}  // namespace

void draw_words(const std::string& data_dir) {
    const Rgb white = palette::white, yellow = palette::sun_yellow;
    const Word words[] = {
        // drawn at (320, 5); the progress bar starts at x 400
        {"text/word_time.png", "Time", 18, 76, 24, 19, white},
        // drawn at (10, 5); the score follows at x 100 on the baseline y 20
        {"text/word_score.png", "Score", 18, 88, 24, 16, white},
        // drawn at (825, 705); the stored best follows at x 955 on the baseline y 730
        {"text/word_high-score.png", "High Score", 18, 128, 30, 24, white},
        // drawn at (300, 100); the final score follows at x 450 on the baseline y 120
        {"text/word_final-score.png", "Final Score", 22, 148, 28, 20, yellow},
        // drawn at (300, 350) under the final score
        {"text/word_esc.png", "Press Esc to leave the game", 28, 520, 40, 30, white},
        // drawn at (300, 100) while the ground is calm enough to fly
        {"text/word_to-fly.png", "Double-tap Space to fly!", 28, 480, 40, 30, yellow},
        // drawn at (400, 100) on the title picture while the song is prepared
        {"text/word_loading.png", "Loading...", 40, 300, 56, 42, white},
        // bottom-left at (0, 485), just under the boost meter
        {"boost/word.png", "BOOST", 13, 52, 22, 16, yellow},
    };
    for (const Word& w : words) make_word(data_dir, w);
}

}  // namespace art
