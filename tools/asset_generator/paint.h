// paint.h — the shared palette and drawing helpers that give every image one look:
// flat saturated colours, soft highlights and a deep indigo ink outline.
#pragma once
#include <cairo.h>
#include <cstdint>
#include <string>

namespace art {

struct Rgb {
    double r, g, b;
};
constexpr Rgb hex(std::uint32_t v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }

namespace palette {
constexpr Rgb ink = hex(0x2d2a4a);
constexpr Rgb white = hex(0xffffff);
constexpr Rgb pimber_orange = hex(0xff8c42);
constexpr Rgb pimber_shade = hex(0xe5662a);
constexpr Rgb pimber_belly = hex(0xffe6b8);
constexpr Rgb blush = hex(0xff6f91);
constexpr Rgb sun_yellow = hex(0xffd23f);
constexpr Rgb sky_top = hex(0x5fb8f0);
constexpr Rgb sky_bottom = hex(0xdff3ff);
constexpr Rgb cloud_shade = hex(0xd6e6f7);
constexpr Rgb grass = hex(0x7bd35a);
constexpr Rgb grass_dark = hex(0x45a33f);
constexpr Rgb soil = hex(0xc98b52);
constexpr Rgb soil_dark = hex(0x8a5a3b);
constexpr Rgb sea = hex(0x3aa6d8);
constexpr Rgb sea_deep = hex(0x24739f);
constexpr Rgb glass = hex(0xbfeaff);
constexpr Rgb purple_night = hex(0x2b1445);
constexpr Rgb purple_glow = hex(0xc58cff);
constexpr Rgb pink = hex(0xff6f91);
constexpr Rgb mint = hex(0x5fe0b7);
}  // namespace palette

void set_colour(cairo_t* cr, Rgb c, double alpha = 1.0);
// Fills the current path and outlines it in ink, keeping the path for nothing after.
void fill_outlined(cairo_t* cr, Rgb fill, double line_width = 2.5, double alpha = 1.0);
void rounded_rectangle(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A puffy outlined cloud inside the box (x, y, w, h), its flat base on the box's bottom edge.
void draw_cloud(cairo_t* cr, double x, double y, double w, double h, std::uint32_t seed, Rgb fill = palette::white,
                Rgb shade = palette::cloud_shade, double rim_width = 2.5, double alpha = 1.0);

// The day sky of backgrounds/0.png over the whole 1024 x 768 picture, its sun centred on (sun_x,
// sun_y): the game's sky has it at (820, 130); the tutorial picture moves it clear of its texts.
void paint_day_background(cairo_t* cr, double sun_x, double sun_y);

// A four-pointed star with curved sides, centred on (x, y), r from the centre to each point.
void sparkle(cairo_t* cr, double x, double y, double r, Rgb colour, double alpha = 1.0);

// Bold rounded lettering with an ink rim: the one typeface of the game (DejaVu Sans Bold).
struct TextStyle {
    double size = 20;
    Rgb fill = palette::white;
    Rgb rim = palette::ink;
    double rim_width = 4;
    bool bold = true;
};
double text_width(cairo_t* cr, const std::string& text, const TextStyle& style);
// Draws with the left end of the baseline at (x, y).
void draw_text(cairo_t* cr, const std::string& text, double x, double y, const TextStyle& style);
void draw_text_centred(cairo_t* cr, const std::string& text, double cx, double y, const TextStyle& style);

// A small deterministic generator for scattering details (never the game's own PRNG).
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

}  // namespace art
