// screen_art.cpp — the full-screen menu pictures: the title, the tutorial picture with its key
// images, and the credits. They are composed from the game's own images (sky, layers, hill,
// pimber, glass), so the other families must be drawn first.
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

class Picture {
public:
    explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str()))
    {
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + path);
    }
    ~Picture() { cairo_surface_destroy(surface_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    cairo_surface_t* surface() const { return surface_; }

private:
    cairo_surface_t* surface_;
};

// Draws a picture with its pixel (ax, ay) at (x, y), scaled and turned about that pixel.
void place(cairo_t* cr, const Picture& p, double ax, double ay, double x, double y, double scale = 1, double angle = 0)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, p.surface(), -ax, -ay);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The pixel of a glass frame that the game puts on the plane's point: the frame's bottom-left
// corner lies 90 px left of and 75 px below it.
constexpr double glass_point_x = 90, glass_point_y = 256 - 75;

// The far cloud bank and the sea over the sky, as the game shows them at the start of a song.
void sky_layers(cairo_t* cr, const std::string& data_dir)
{
    Picture clouds(data_dir + "clouds.png");
    Picture sea(data_dir + "sea.png");
    place(cr, clouds, 0, 0, 0, 276);
    place(cr, sea, 0, 0, 0, 256);
}

// The day sky with its two layers, as the game shows it at the start of a song.
void sky(cairo_t* cr, const std::string& data_dir)
{
    Picture background(data_dir + "backgrounds/0.png");
    place(cr, background, 0, 0, 0, 0);
    sky_layers(cr, data_dir);
}

// Ground the way the game draws it: each column shows the lowest rows of the hill texture.
void ground(cairo_t* cr, const std::string& data_dir, const std::function<double(double)>& ground_y)
{
    Picture hill(data_dir + "hill.png");
    for (int x = 0; x < 1024; ++x) {
        const double top = std::floor(ground_y(x));
        const double h = 768 - top;
        cairo_save(cr);
        cairo_rectangle(cr, x, top, 1, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, hill.surface(), 0, top - (512 - h));
        cairo_paint(cr);
        cairo_restore(cr);
    }
}

void title_letters(cairo_t* cr, const char* word, double x, double y, double size)
{
    const Rgb colours[] = {palette::pimber_orange, palette::pink, palette::sun_yellow, palette::mint, hex(0x7fd4ff)};
    TextStyle style;
    style.size = size;
    style.rim_width = size / 7;
    for (int i = 0; word[i]; ++i) {
        const std::string letter(1, word[i]);
        style.fill = colours[i % 5];
        const double bob = 6 * std::sin(i * 1.3);
        TextStyle shadow = style;
        shadow.fill = palette::ink;
        draw_text(cr, letter, x + 3, y + bob + 5, shadow);
        draw_text(cr, letter, x, y + bob, style);
        x += text_width(cr, letter, style) - size * 0.02;
    }
}

void title_screen(const std::string& data_dir)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    sky(cr, data_dir);
    Picture cloud(data_dir + "clouds/2.png");
    place(cr, cloud, 0, 0, 150, 300);
    auto ground_y = [](double x) { return 600 - 55 * std::sin(x / 170.0 + 0.6) - 25 * std::sin(x / 61.0); };
    ground(cr, data_dir, ground_y);
    Picture glass(data_dir + "glass/glass0.png");
    place(cr, glass, glass_point_x, glass_point_y, 560, ground_y(560));
    Picture trail(data_dir + "pimber/trail/2.png");
    Picture pimber(data_dir + "pimber/boosting/2.png");
    const double feet_x = 260, feet_y = ground_y(260) + 2;
    place(cr, trail, 256, 128, feet_x, feet_y, 2.0);
    place(cr, pimber, 70, 122, feet_x, feet_y, 2.0);
    title_letters(cr, "Quenvale", 34, 190, 70);
    TextStyle tag;
    tag.size = 24;
    tag.fill = palette::white;
    draw_text(cr, "run the song, ride the beat", 44, 246, tag);
    c.save_png(data_dir + "menu/TitleScreen.png");
}

// The tutorial picture: one landscape that shows every move, each near the bubble that explains
// it. The bubbles' texts stand where the menus put them (above and left of each bubble), so the
// figures keep out of them: black text over a figure cannot be read. The sun moves to the open sky
// between the back button and the steering text, away from the flip text.
void tutorial_picture(const std::string& data_dir)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    paint_day_background(cr, 410, 105);
    sky_layers(cr, data_dir);
    auto smooth = [](double a, double b, double t) {
        t = std::fmin(1, std::fmax(0, t));
        return a + (b - a) * t * t * (3 - 2 * t);
    };
    auto ground_y = [&](double x) {
        if (x < 300) return 500.0;                              // flat start: charging
        if (x < 560) return smooth(500, 380, (x - 300) / 260);  // the hill to take off from
        if (x < 600) return 380.0 + (x - 560) * 0.1;            // its crest
        if (x < 840) return smooth(384, 504, (x - 600) / 240);  // the down slope to land on
        return 504.0;
    };
    ground(cr, data_dir, ground_y);
    // The jump: a dotted path from the crest, up under the take-off text's end to the glider,
    // over the flip and down to the landing, passing right of the down-slope text.
    set_colour(cr, palette::white, 0.9);
    cairo_set_line_width(cr, 4);
    const double dash[] = {2, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 585, 362);
    cairo_curve_to(cr, 610, 320, 645, 285, 712, 248);
    cairo_curve_to(cr, 770, 210, 820, 200, 848, 240);
    cairo_curve_to(cr, 885, 290, 925, 400, 950, 520);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    Picture charging(data_dir + "pimber/charging/3.png");
    Picture boosting(data_dir + "pimber/boosting/2.png");
    Picture gliding(data_dir + "pimber/gliding/2.png");
    Picture tumbling(data_dir + "pimber/tumbling/1.png");
    Picture running(data_dir + "pimber/running/1.png");
    Picture glass(data_dir + "glass/glass0.png");
    const double s = 1.4;
    place(cr, charging, 70, 122, 175, ground_y(175), s);                 // charge bubble (147, 353)
    place(cr, glass, glass_point_x, glass_point_y, 340, ground_y(340));  // glass bubble (315, 277)
    const double slope = std::atan2(ground_y(495) - ground_y(475), 20);
    place(cr, boosting, 70, 122, 485, ground_y(485), s, slope);  // take-off bubble (481, 260)
    // Below the steering bubble and right of the take-off text, which ends at x 641.
    place(cr, gliding, 70, 90, 716, 242, s, -0.3);  // steer bubble (613, 85)
    // Below the flip bubble, between the glider and the landing text, which starts at x 902.
    const double flip_x = 836, flip_y = 262, flip_r = 55;
    place(cr, tumbling, 70, 90, flip_x, flip_y, s, 2.2);  // flip bubble (768, 118)
    // a curled arrow round the flipping pimber
    set_colour(cr, palette::sun_yellow);
    cairo_set_line_width(cr, 5);
    cairo_arc(cr, flip_x, flip_y, flip_r, -2.6, 0.9);
    cairo_stroke(cr);
    const double head_x = flip_x + flip_r * std::cos(0.9), head_y = flip_y + flip_r * std::sin(0.9);
    cairo_move_to(cr, head_x + 10, head_y - 14);
    cairo_line_to(cr, head_x - 2, head_y + 10);
    cairo_line_to(cr, head_x - 18, head_y - 8);
    cairo_close_path(cr);
    fill_outlined(cr, palette::sun_yellow, 2.5);
    // the down slope: a green arrow along it and a score star
    const double sx0 = 690, sx1 = 790;
    set_colour(cr, palette::white);
    cairo_set_line_width(cr, 7);
    cairo_move_to(cr, sx0, ground_y(sx0) - 22);
    cairo_line_to(cr, sx1, ground_y(sx1) - 22);
    cairo_stroke(cr);
    TextStyle points;
    points.size = 26;
    points.fill = hex(0x7be05a);
    draw_text(cr, "+200", 700, 500, points);             // down-slope bubble (689, 371)
    place(cr, running, 70, 122, 950, ground_y(950), s);  // landing bubble (914, 279)
    c.save_png(data_dir + "menu/infobase.png");
}

void key_cap(cairo_t* cr, double x, double y, double w, double h, bool lit)
{
    rounded_rectangle(cr, x, y + 5, w, h, 9);
    fill_outlined(cr, hex(0x9aa0c8), 3);
    rounded_rectangle(cr, x, y, w, h, 9);
    fill_outlined(cr, lit ? hex(0xfff2b0) : palette::white, 3);
    rounded_rectangle(cr, x + 6, y + 4, w - 12, 6, 3);
    set_colour(cr, palette::white, 0.8);
    cairo_fill(cr);
}

void space_bar(const std::string& data_dir)
{
    Canvas c(300, 90);
    cairo_t* cr = c.cr();
    key_cap(cr, 4, 4, 292, 74, true);
    TextStyle style;
    style.size = 30;
    style.fill = palette::pimber_orange;
    style.rim_width = 5;
    draw_text_centred(cr, "SPACE", 150, 53, style);
    c.save_png(data_dir + "menu/space_bar.png");
}

void arrow(cairo_t* cr, double cx, double cy, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, 0.85, 0.85);
    cairo_move_to(cr, 11, 0);
    cairo_line_to(cr, -7, -10);
    cairo_line_to(cr, -7, 10);
    cairo_close_path(cr);
    set_colour(cr, palette::ink);
    cairo_fill(cr);
    cairo_restore(cr);
}

void arrow_keys(const std::string& data_dir)
{
    // Left and right turn the pimber in the air; up and down are shown for the shape of the keys.
    // Drawn at (759, 5), the keys end above row 92 of the screen, where the flip bubble's text
    // begins.
    Canvas c(200, 86);
    cairo_t* cr = c.cr();
    const double w = 54, h = 34, top_row = 3, bottom_row = 43;
    key_cap(cr, 73, top_row, w, h, false);
    key_cap(cr, 13, bottom_row, w, h, true);
    key_cap(cr, 73, bottom_row, w, h, false);
    key_cap(cr, 133, bottom_row, w, h, true);
    arrow(cr, 100, top_row + h / 2, -M_PI / 2);
    arrow(cr, 40, bottom_row + h / 2, M_PI);
    arrow(cr, 100, bottom_row + h / 2, M_PI / 2);
    arrow(cr, 160, bottom_row + h / 2, 0);
    c.save_png(data_dir + "menu/arrow_keys.png");
}

void credits_screen(const std::string& data_dir)
{
    Canvas c(1024, 768);
    cairo_t* cr = c.cr();
    sky(cr, data_dir);
    ground(cr, data_dir, [](double x) { return 690 - 20 * std::sin(x / 140.0); });
    rounded_rectangle(cr, 262, 60, 640, 600, 30);
    set_colour(cr, palette::white, 0.85);
    cairo_fill_preserve(cr);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    title_letters(cr, "Quenvale", 410, 150, 64);
    TextStyle head;
    head.size = 26;
    head.fill = palette::pimber_orange;
    TextStyle body;
    body.size = 21;
    body.fill = palette::ink;
    body.rim_width = 0;
    body.bold = false;
    const double cx = 582;
    draw_text_centred(cr, "Made by the Quenvale team", cx, 215, head);
    draw_text_centred(cr, "Design, code, art and music: the Quenvale team", cx, 250, body);
    draw_text_centred(cr, "Built with", cx, 315, head);
    const char* libraries[] = {"SDL2, SDL2_image and SDL2_ttf", "KISS FFT", "libsndfile and FFmpeg",
                               "GTK and fontconfig", "cairo"};
    double y = 350;
    for (const char* l : libraries) {
        draw_text_centred(cr, l, cx, y, body);
        y += 32;
    }
    draw_text_centred(cr, "Font", cx, y + 25, head);
    draw_text_centred(cr, "DejaVu Sans", cx, y + 60, body);
    draw_text_centred(cr, "Thanks for playing!", cx, y + 125, head);
    Picture pimber(data_dir + "pimber/gliding/3.png");
    place(cr, pimber, 70, 90, 820, 600, 1.3, -0.2);
    c.save_png(data_dir + "menu/credit_screen.png");
}

}  // namespace

void draw_menu_screens(const std::string& data_dir)
{
    title_screen(data_dir);
    tutorial_picture(data_dir);
    space_bar(data_dir);
    arrow_keys(data_dir);
    credits_screen(data_dir);
}

}  // namespace art
