// placeholders.cpp — plain shapes of the right sizes while the real art is drawn.
#include <string>
#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"

namespace art {
namespace {
void block(const std::string& path, int w, int h, double r, double g, double b, double a = 1) {
    Canvas c(w, h);
    cairo_set_source_rgba(c.cr(), r, g, b, a);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    cairo_fill(c.cr());
    // Only a path longer than four characters that ends in ".jpg" is written as JPEG at quality
    // 90; every other path, including ".jpg" alone, is saved as PNG.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") c.save_jpeg(path, 90);
    else c.save_png(path);
}
}  // namespace

void draw_menu_buttons(const std::string& d) {
    // Each button name gets two files with suffixes 0 and 1, for example "menu/cloud_play1.png";
    // file 1 has blue at 0.8, so it is a pale yellow instead of white.
    for (const char* b : {"play", "tutorial", "credits", "back"})
        for (int n = 0; n < 2; ++n)
            block(d + "menu/cloud_" + b + std::to_string(n) + ".png", 230, 153, 1, 1, n ? 0.8 : 1);
    block(d + "menu/bubble0.png", 82, 83, 1, 0.9, 0.3);
    block(d + "menu/bubble1.png", 82, 83, 1, 0.7, 0.3);
}
void draw_menu_screens(const std::string& d) {
    // The three full-screen pictures are 1024×768; the two key images are smaller.
    block(d + "menu/TitleScreen.png", 1024, 768, 0.6, 0.8, 1);
    block(d + "menu/infobase.png", 1024, 768, 0.7, 0.85, 1);
    block(d + "menu/space_bar.png", 300, 80, 0.9, 0.9, 0.9);
    block(d + "menu/arrow_keys.png", 200, 105, 0.9, 0.9, 0.9);
    block(d + "menu/credit_screen.png", 1024, 768, 0.8, 0.9, 1);
}
}  // namespace art
