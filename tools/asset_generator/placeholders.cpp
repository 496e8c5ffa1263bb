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
    if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") c.save_jpeg(path, 90);
    else c.save_png(path);
}
}  // namespace

void draw_pimber_animations(const std::string& d) {
    for (const char* a : {"running", "boosting", "charging", "gliding", "tumbling"})
        for (int n = 1; n <= 8; ++n) {
            Canvas c(140, 140);
            cairo_set_source_rgb(c.cr(), 1, 0.55, 0.26);
            cairo_arc(c.cr(), 70, 90, 28, 0, 6.2832);
            cairo_fill(c.cr());
            c.save_png(d + "pimber/" + a + "/" + std::to_string(n) + ".png");
        }
    for (int n = 1; n <= 8; ++n) {
        Canvas c(512, 256);
        cairo_set_source_rgba(c.cr(), 1, 0.8, 0.2, 0.5);
        cairo_rectangle(c.cr(), 60, 100, 160, 20);
        cairo_fill(c.cr());
        c.save_png(d + "pimber/trail/" + std::to_string(n) + ".png");
    }
}
void draw_glass_frames(const std::string& d) {
    for (int n = 0; n < 5; ++n) {
        Canvas c(256, 256);
        cairo_set_source_rgba(c.cr(), 0.7, 0.9, 1, 0.6 - n * 0.1);
        cairo_rectangle(c.cr(), 90, 31, 64, 200);
        cairo_fill(c.cr());
        c.save_png(d + "glass/glass" + std::to_string(n) + ".png");
    }
}
void draw_day_sky(const std::string& d) {
    block(d + "backgrounds/0.png", 1024, 768, 0.6, 0.8, 1);
    block(d + "clouds.png", 2048, 512, 1, 1, 1, 0.5);
    block(d + "sea.png", 2048, 512, 0.2, 0.6, 0.85, 0.6);
    for (int n = 2; n <= 6; ++n) block(d + "clouds/" + std::to_string(n) + ".png", 160 + 30 * n, 100, 1, 1, 1);
}
void draw_hill_texture(const std::string& d) { block(d + "hill.png", 1026, 1024, 0.4, 0.75, 0.3); }
void draw_lights(const std::string& d) {
    block(d + "backgrounds/lights-purple.jpg", 1024, 768, 0.3, 0.1, 0.4);
    block(d + "lights/0.png", 364, 364, 1, 0.8, 1, 0.5);
    block(d + "lights/1.png", 364, 364, 1, 1, 1, 0.5);
    for (int n = 0; n < 5; ++n) block(d + "lights/wisp" + std::to_string(n) + ".png", 1024, 768, 1, 1, 1, 0.05);
}
void draw_words(const std::string& d) {
    for (const char* w : {"time", "score", "high-score", "final-score", "esc", "to-fly", "loading"})
        block(d + "text/word_" + w + ".png", 70, 24, 0.2, 0.2, 0.3);
    block(d + "boost/word.png", 56, 20, 0.2, 0.2, 0.3);
}
void draw_boost_meter(const std::string& d) {
    block(d + "boost/outline.png", 44, 342, 0.2, 0.2, 0.3, 0.3);
    block(d + "boost/fill.png", 44, 214, 1, 0.5, 0.2);
    block(d + "boost/top.png", 56, 34, 1, 1, 0.3);
    block(d + "boost/sheen.png", 44, 214, 1, 1, 1, 0.2);
}
void draw_menu_buttons(const std::string& d) {
    for (const char* b : {"play", "tutorial", "credits", "back"})
        for (int n = 0; n < 2; ++n)
            block(d + "menu/cloud_" + b + std::to_string(n) + ".png", 230, 153, 1, 1, n ? 0.8 : 1);
    block(d + "menu/bubble0.png", 82, 83, 1, 0.9, 0.3);
    block(d + "menu/bubble1.png", 82, 83, 1, 0.7, 0.3);
}
void draw_menu_screens(const std::string& d) {
    block(d + "menu/TitleScreen.png", 1024, 768, 0.6, 0.8, 1);
    block(d + "menu/infobase.png", 1024, 768, 0.7, 0.85, 1);
    block(d + "menu/space_bar.png", 300, 80, 0.9, 0.9, 0.9);
    block(d + "menu/arrow_keys.png", 200, 105, 0.9, 0.9, 0.9);
    block(d + "menu/credit_screen.png", 1024, 768, 0.8, 0.9, 1);
}
}  // namespace art
