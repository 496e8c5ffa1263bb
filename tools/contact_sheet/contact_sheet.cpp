// contact_sheet <data-dir> <out-dir> — lays the game's images out the way the game anchors them:
// every pimber frame with its draw point and turning point, the glass plane's stages with the box
// the hit test feels, the boost meter empty, half and full, and one composed frame of play.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

namespace {

std::string data_dir;

cairo_surface_t* image(const std::string& name) {
    static std::map<std::string, cairo_surface_t*> cache;
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    cairo_surface_t* s = cairo_image_surface_create_from_png((data_dir + name).c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + name);
    cache[name] = s;
    return s;
}
int width_of(const std::string& name) { return cairo_image_surface_get_width(image(name)); }
int height_of(const std::string& name) { return cairo_image_surface_get_height(image(name)); }

void blit(cairo_t* cr, const std::string& name, double x, double y) {
    cairo_set_source_surface(cr, image(name), x, y);
    cairo_paint(cr);
}

// Part (sx, sy, w, h) of an image drawn with its top-left at (dx, dy), unscaled.
void blit_part(cairo_t* cr, const std::string& name, double sx, double sy, double w, double h, double dx, double dy) {
    cairo_save(cr);
    cairo_rectangle(cr, dx, dy, w, h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, image(name), dx - sx, dy - sy);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Bottom-left aligned with the given vertical scale, the way the meter sprites are drawn.
void blit_bottom_left(cairo_t* cr, const std::string& name, double x, double y, double scale_y) {
    if (scale_y <= 0) return;  // squashed to nothing (and cairo refuses a singular matrix)
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1, scale_y);
    cairo_set_source_surface(cr, image(name), 0, -height_of(name));
    cairo_paint(cr);
    cairo_restore(cr);
}

void cross(cairo_t* cr, double x, double y, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x - 6, y + 0.5);
    cairo_line_to(cr, x + 7, y + 0.5);
    cairo_move_to(cr, x + 0.5, y - 6);
    cairo_line_to(cr, x + 0.5, y + 7);
    cairo_stroke(cr);
}

void ring(cairo_t* cr, double x, double y, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, x + 0.5, y + 0.5, 4, 0, 2 * M_PI);
    cairo_stroke(cr);
}

void label(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

void checker(cairo_t* cr, int w, int h) {
    for (int y = 0; y < h; y += 16)
        for (int x = 0; x < w; x += 16) {
            const bool dark = ((x / 16) + (y / 16)) % 2;
            cairo_set_source_rgb(cr, dark ? 0.82 : 0.92, dark ? 0.84 : 0.93, dark ? 0.88 : 0.96);
            cairo_rectangle(cr, x, y, 16, 16);
            cairo_fill(cr);
        }
}

void save(cairo_surface_t* s, const std::string& path) {
    if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
    std::printf("wrote %s\n", path.c_str());
}

void pimber_sheet(const std::string& out) {
    const char* animations[] = {"running", "boosting", "charging", "gliding", "tumbling"};
    const int cell = 150, left = 80;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, left + 8 * cell, 5 * cell + 2 * 270 + 20);
    cairo_t* cr = cairo_create(s);
    checker(cr, left + 8 * cell, 5 * cell + 560);
    for (int a = 0; a < 5; ++a) {
        label(cr, animations[a], 4, a * cell + 75);
        for (int n = 1; n <= 8; ++n) {
            const std::string name = std::string("pimber/") + animations[a] + "/" + std::to_string(n) + ".png";
            const double x = left + (n - 1) * cell + 5, y = a * cell + 5;
            cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
            cairo_rectangle(cr, x - 0.5, y - 0.5, width_of(name) + 1, height_of(name) + 1);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            blit(cr, name, x, y);
            cairo_set_source_rgba(cr, 0.2, 0.6, 0.2, 0.6);  // the ground line through the draw point
            cairo_move_to(cr, x, y + 122.5);
            cairo_line_to(cr, x + 140, y + 122.5);
            cairo_stroke(cr);
            cross(cr, x + 70, y + 122, 1, 0, 0);   // draw point (feet)
            ring(cr, x + 70, y + 90, 0, 0, 1);     // rotation centre
        }
    }
    // The trail frames, with the running pimber under them where the game puts it.
    for (int n = 1; n <= 8; ++n) {
        const std::string name = "pimber/trail/" + std::to_string(n) + ".png";
        const double x = 5 + ((n - 1) % 4) * 300 - 140, y = 5 * cell + 10 + ((n - 1) / 4) * 270;
        cairo_save(cr);
        cairo_rectangle(cr, x + 140, y, 300, 256);
        cairo_clip(cr);
        blit(cr, "pimber/running/1.png", x + 256 - 70, y + 128 - 122);
        blit(cr, name, x, y);
        cross(cr, x + 256, y + 128, 1, 0, 0);
        ring(cr, x + 256, y + 128, 0, 0, 1);
        cairo_restore(cr);
    }
    label(cr, "trail (right half of 512 x 256, over running/1)", 1000, 5 * cell + 40);
    save(s, out + "/pimber_frames.png");
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void glass_sheet(const std::string& out) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5 * 270 + 10, 320);
    cairo_t* cr = cairo_create(s);
    checker(cr, 5 * 270 + 10, 320);
    for (int n = 0; n < 5; ++n) {
        const std::string name = "glass/glass" + std::to_string(n) + ".png";
        // Draw point chosen so the frame's bottom-left corner (90 px left, 75 px below) is on the sheet.
        const double px = 10 + n * 270 + 90, py = 20 + height_of(name) - 75;
        blit(cr, name, px - 90, py + 75 - height_of(name));
        cairo_set_source_rgba(cr, 1, 0, 0, 0.8);
        cairo_set_line_width(cr, 1);
        cairo_rectangle(cr, px + 0.5, py - 128 + 0.5, 64, 178);  // where a pimber's feet touch the pane
        cairo_stroke(cr);
        cross(cr, px, py, 0, 0, 1);
        label(cr, name, px - 80, 310);
    }
    save(s, out + "/glass_frames.png");
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// The meter exactly as the pimber draws it for a charge of 0 to 10.
void draw_meter(cairo_t* cr, double charge, double ox, double oy) {
    float h = static_cast<float>(charge / 10 * 325);
    if (h < 0) h = 0;
    const float scale = h / 214.0f;
    blit_bottom_left(cr, "boost/fill.png", ox + 3, oy + 458, scale);
    blit_bottom_left(cr, "boost/outline.png", ox + 3, oy + 460, 1);
    blit_bottom_left(cr, "boost/top.png", ox + 3, oy + 475 - std::trunc(h / 325 * 300), 1);
    blit_bottom_left(cr, "boost/sheen.png", ox + 3, oy + 460, scale);
    blit_bottom_left(cr, "boost/word.png", ox + 0, oy + 485, 1);
}

void boost_sheet(const std::string& out) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3 * 160, 540);
    cairo_t* cr = cairo_create(s);
    checker(cr, 480, 540);
    const double charges[] = {0, 5, 10};
    for (int i = 0; i < 3; ++i) {
        draw_meter(cr, charges[i], i * 160 + 40, 20);
        label(cr, "charge " + std::to_string(static_cast<int>(charges[i])), i * 160 + 40, 530);
    }
    save(s, out + "/boost_meter.png");
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// One frame of play in the day sky: the layers, drifting clouds, a hill strip of terrain,
// a glass plane, the pimber with its trail, the meter and the words at their places.
void game_frame(const std::string& out, bool lights) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 248 / 255.0, 248 / 255.0, 1);
    cairo_paint(cr);
    if (lights) {
        // cairo reads no JPEG; the lights are shown over a plain purple
        cairo_set_source_rgb(cr, 0.17, 0.08, 0.27);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_translate(cr, 300, 120);
        cairo_scale(cr, 0.8, 0.8);
        blit(cr, "lights/0.png", 0, 0);
        blit(cr, "lights/1.png", 0, 0);
        cairo_restore(cr);
        for (int n = 0; n < 5; ++n) blit(cr, "lights/wisp" + std::to_string(n) + ".png", 0, 0);
    } else {
        blit(cr, "backgrounds/0.png", 0, 0);
    }
    const double tc = 3.0, k = 256;
    auto layer = [&](const std::string& name, double f, double d) {
        double S = std::fmod(tc * k * f, 2048.0);
        if (S <= 1024) {
            blit_part(cr, name, S, 0, 1024, 512, 0, 256 + d);
        } else {
            const double w = 2048 - S;
            blit_part(cr, name, S, 0, w, 512, 0, 256 + d);
            blit_part(cr, name, 0, 0, 1024 - w, 512, w, 256 + d);
        }
    };
    layer("clouds.png", 0.2, 20);
    layer("sea.png", 0.6, 0);
    if (!lights) {
        blit(cr, "clouds/2.png", 620, 60);
        blit(cr, "clouds/4.png", 150, 200);
        blit(cr, "clouds/6.png", 860, 300);
    }
    auto height_at = [](double x) { return 230 + 110 * std::sin(x / 170.0) + 40 * std::sin(x / 53.0 + 1); };
    const double W = tc * k;
    for (int x = 0; x < 1024; x += 1) {
        const double u = x + W;
        const double v = std::fmod(u, 1024.0);
        const double B = static_cast<long>(u) % 2048 < 1024 ? 512 : 1024;
        const double h = std::floor(height_at(u));
        blit_part(cr, "hill.png", v, B - h, 2, h, x, 768 - h);
    }
    const double plane_x = 560, plane_y = 768 - height_at(plane_x + W) - 20;
    blit(cr, "glass/glass0.png", plane_x - 90, plane_y + 75 - height_of("glass/glass0.png"));
    const double feet_y = 768 - std::floor(height_at(215 + W));
    blit(cr, "pimber/boosting/3.png", 215 - 70, feet_y - 122);
    blit(cr, "pimber/trail/3.png", 215 - 256, feet_y - 128);
    draw_meter(cr, 6, 0, 0);
    blit(cr, "text/word_time.png", 320, 5);
    cairo_set_source_rgb(cr, 0, 0.8, 1);
    cairo_rectangle(cr, 400, 10, 240, 10);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, 400.5, 5);
    cairo_line_to(cr, 400.5, 25);
    cairo_move_to(cr, 1000.5, 5);
    cairo_line_to(cr, 1000.5, 25);
    cairo_stroke(cr);
    blit(cr, "text/word_score.png", 10, 5);
    auto number = [&](const char* text, double x, double y, double r, double g, double b) {
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 20);
        cairo_set_source_rgb(cr, r, g, b);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, text);
    };
    number("1250", 100, 20, 0, 100 / 255.0, 0);
    blit(cr, "text/word_high-score.png", 825, 705);
    number("4200", 955, 730, 0, 0, 0);
    blit(cr, "text/word_to-fly.png", 300, 100);
    save(s, out + (lights ? "/game_frame_lights.png" : "/game_frame_day.png"));
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

void final_score_frame(const std::string& out) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
    cairo_t* cr = cairo_create(s);
    blit(cr, "backgrounds/0.png", 0, 0);
    blit(cr, "text/word_final-score.png", 300, 100);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 20);
    cairo_set_source_rgb(cr, 0, 100 / 255.0, 0);
    cairo_move_to(cr, 450, 120);
    cairo_show_text(cr, "12345");
    blit(cr, "text/word_esc.png", 300, 350);
    save(s, out + "/final_score.png");
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

// The three menu screens as the menus draw them, with one button and one bubble hovered.
void menu_frames(const std::string& out) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
    cairo_t* cr = cairo_create(s);
    blit(cr, "menu/TitleScreen.png", 0, 0);
    blit(cr, "menu/cloud_play1.png", 400, 100);
    blit(cr, "menu/cloud_tutorial0.png", 700, 100);
    blit(cr, "menu/cloud_credits0.png", 700, 300);
    save(s, out + "/menu_title.png");
    blit(cr, "menu/TitleScreen.png", 0, 0);
    blit(cr, "text/word_loading.png", 400, 100);
    save(s, out + "/menu_loading.png");

    struct Bubble { int x, y, dx, dy; const char* text; };
    const Bubble bubbles[] = {
        {147, 353, -35, -30, "Press Space to Charge\nRelease to Boost"},
        {315, 277, -50, -10, "Boost through Glass Planes"},
        {481, 260, -50, -10, "Boost up Hill to Take Off"},
        {613, 85, -30, -30, "Hold Left or Right\nto Fly Up or Down"},
        {768, 118, -30, -10, "Double Tap to Start Flipping"},
        {689, 371, -30, -30, "Land on Down Slopes\nfor MASSIVE points"},
        {914, 279, -10, -30, "Try to Land\non your Feet..."},
    };
    for (int hovered = 0; hovered < 7; hovered += 3) {
        blit(cr, "menu/infobase.png", 0, 0);
        blit(cr, "menu/space_bar.png", 115, 550);
        blit(cr, "menu/arrow_keys.png", 759, 5);
        blit(cr, "menu/cloud_play0.png", 750, 550);
        blit(cr, "menu/cloud_back0.png", 10, 10);
        for (int i = 0; i < 7; ++i) {
            const Bubble& b = bubbles[i];
            blit(cr, i == hovered ? "menu/bubble1.png" : "menu/bubble0.png", b.x, b.y);
            if (i != hovered) continue;
            std::string text = b.text;
            double y = b.y + b.dy;
            for (size_t start = 0;;) {
                const size_t end = text.find('\n', start);
                cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
                cairo_set_font_size(cr, 20);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_move_to(cr, b.x + b.dx, y);
                cairo_show_text(cr, text.substr(start, end - start).c_str());
                if (end == std::string::npos) break;
                start = end + 1;
                y += 23;
            }
        }
        save(s, out + "/menu_tutorial_" + std::to_string(hovered) + ".png");
    }
    blit(cr, "menu/credit_screen.png", 0, 0);
    blit(cr, "menu/cloud_back1.png", 10, 10);
    save(s, out + "/menu_credits.png");
    cairo_destroy(cr);
    cairo_surface_destroy(s);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data-dir> <out-dir>\n", argv[0]);
        return 2;
    }
    data_dir = std::string(argv[1]) + "/";
    const std::string out = argv[2];
    try {
        std::filesystem::create_directories(out);
        pimber_sheet(out);
        glass_sheet(out);
        boost_sheet(out);
        game_frame(out, false);
        game_frame(out, true);
        final_score_frame(out);
        menu_frames(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contact_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
