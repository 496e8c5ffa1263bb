// pimber_art.cpp — the pimber: a round orange critter facing right, drawn in six animations
// of eight 140 x 140 frames. Its feet touch the ground at pixel (70, 122) and it turns
// about pixel (70, 90), so every pose keeps those two points in place.
#include <cmath>
#include <string>

#include "tools/asset_generator/art.h"
#include "tools/asset_generator/canvas.h"
#include "tools/asset_generator/paint.h"

namespace art {
namespace {

constexpr int frame_size = 140;
constexpr double ground_y = 122;
// whole_turn rotates about this point, so tumbling frames spin in place instead of around the
// frame's corner.
constexpr double pivot_x = 70, pivot_y = 90;
constexpr double tau = 2 * M_PI;

enum class Eye { open, determined, happy, dizzy };

struct Point {
    double x, y;
};

// Every pose function starts from these defaults, a standing pimber, and overrides only what its
// animation moves. Hips are not stored; draw_pimber derives them from the body.
struct Pose {
    double body_x = 68, body_y = 90;  // centre of the round body
    double rx = 24, ry = 22;          // body radii
    double tilt = 0;                  // body rotation, clockwise positive (nose down)
    Point front_foot{78, 118}, back_foot{60, 118};
    Point front_hand{82, 104}, back_hand{72, 104};
    double ear_sweep = 0;  // 0 upright, 1 flat back in the wind
    double tail_wave = 0;
    Eye eye = Eye::open;
    bool mouth_open = false;
    Point front_shoulder{8, 7}, back_shoulder{-2, 6};  // in body coordinates
    double whole_turn = 0;                             // rotation of the whole creature about the pivot
    bool membrane = false;                             // glide flaps between hands and feet
    double membrane_ripple = 0;
};

// Rotates a body-space point by tilt and then adds the body centre. With tilt 0, (10, −6) lands at
// (body_x + 10, body_y − 6).
Point body_to_frame(const Pose& p, double bx, double by)
{
    const double c = std::cos(p.tilt), s = std::sin(p.tilt);
    return {p.body_x + bx * c - by * s, p.body_y + bx * s + by * c};
}

void limb(cairo_t* cr, Point from, Point to, Rgb colour, double thickness)
{
    // The ink stroke is 5 px wider than the coloured one drawn over the same segment, leaving a
    // 2.5 px outline on each side and round ends at both joints.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, thickness + 5);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    set_colour(cr, colour);
    cairo_set_line_width(cr, thickness);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
}

void foot(cairo_t* cr, Point at, Rgb colour)
{
    ellipse(cr, at.x + 2, at.y, 9, 4.8);
    fill_outlined(cr, colour, 2.5);
}

void hand(cairo_t* cr, Point at, Rgb colour)
{
    cairo_arc(cr, at.x, at.y, 4.5, 0, tau);
    fill_outlined(cr, colour, 2.5);
}

void draw_eye(cairo_t* cr, Eye eye)
{
    // In body coordinates, the eye sits forward and a little up.
    const double ex = 10, ey = -6;
    // This runs inside draw_body's translated and rotated context, so these coordinates turn with
    // the body's tilt.
    switch (eye) {
    case Eye::open:
        ellipse(cr, ex, ey, 6.5, 8);
        fill_outlined(cr, palette::white, 2.2);
        cairo_arc(cr, ex + 2, ey + 1, 3.8, 0, tau);
        set_colour(cr, palette::ink);
        cairo_fill(cr);
        cairo_arc(cr, ex + 3.2, ey - 0.6, 1.4, 0, tau);
        set_colour(cr, palette::white);
        cairo_fill(cr);
        break;
    case Eye::determined:
        ellipse(cr, ex, ey + 1, 6.5, 6);
        fill_outlined(cr, palette::white, 2.2);
        cairo_arc(cr, ex + 2.5, ey + 2, 3.4, 0, tau);
        set_colour(cr, palette::ink);
        cairo_fill(cr);
        // a slanted brow pressing the eye down: full of intent
        set_colour(cr, palette::ink);
        cairo_set_line_width(cr, 3.2);
        cairo_move_to(cr, ex - 7, ey - 8);
        cairo_line_to(cr, ex + 8, ey - 3);
        cairo_stroke(cr);
        break;
    case Eye::happy:
        set_colour(cr, palette::ink);
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, ex, ey + 2, 5.5, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(cr);
        break;
    case Eye::dizzy:
        ellipse(cr, ex, ey, 6.5, 7.5);
        fill_outlined(cr, palette::white, 2.2);
        set_colour(cr, palette::ink);
        cairo_set_line_width(cr, 1.6);
        // This is a spiral whose radius grows from 0.6 by 0.45 per radian. It reaches about 5.4 at
        // 3.4π, inside the 6.5 by 7.5 eye white.
        for (double a = 0; a < 3.4 * M_PI; a += 0.15) {
            const double r = 0.6 + a * 0.45;
            const double x = ex + r * std::cos(a), y = ey + r * std::sin(a);
            if (a == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
        break;
    }
}

void draw_body(cairo_t* cr, const Pose& p)
{
    // Until the final restore, coordinates are body space: origin at the body centre, x axis
    // turned by tilt.
    cairo_save(cr);
    cairo_translate(cr, p.body_x, p.body_y);
    cairo_rotate(cr, p.tilt);

    // Ears: two leaf-shaped tufts that sweep back in the wind.
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // Side 0 is the far ear, drawn first in the shade colour so the near ear overlaps it. Each
        // ear leans further back as ear_sweep grows, by up to 1.1 rad.
        const double base_x = side == 0 ? -9 : 3;
        cairo_translate(cr, base_x, -p.ry + 4);
        cairo_rotate(cr, -0.25 + side * 0.35 - p.ear_sweep * 1.1);
        cairo_move_to(cr, -5, 2);
        cairo_curve_to(cr, -8, -10, -3, -20, 2, -22);
        cairo_curve_to(cr, 6, -16, 7, -6, 5, 2);
        cairo_close_path(cr);
        fill_outlined(cr, side == 0 ? palette::pimber_shade : palette::pimber_orange, 2.5);
        cairo_move_to(cr, -1, -2);
        cairo_curve_to(cr, -3, -9, -1, -15, 1.5, -17);
        set_colour(cr, palette::blush, 0.7);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }

    // Tail: a curl behind the body.
    cairo_save(cr);
    // The tail is anchored at the body's back edge and drawn before the body, so the body hides
    // its root.
    cairo_translate(cr, -p.rx + 2, 4);
    cairo_rotate(cr, p.tail_wave);
    cairo_move_to(cr, 2, -4);
    cairo_curve_to(cr, -10, -6, -20, -14, -16, -24);
    cairo_curve_to(cr, -13, -30, -5, -27, -7, -21);
    cairo_curve_to(cr, -10, -16, -4, -10, 4, 6);
    cairo_close_path(cr);
    fill_outlined(cr, palette::pimber_orange, 2.5);
    cairo_restore(cr);

    // Body with a soft shadow on its lower back and a cream belly.
    ellipse(cr, 0, 0, p.rx, p.ry);
    // The gradient's inner circle is offset up and back, so the body is lightest near the crown
    // and darkens to pimber_shade at its rim.
    cairo_pattern_t* shade = cairo_pattern_create_radial(-p.rx * 0.3, -p.ry * 0.4, 2, 0, 0, p.rx * 1.1);
    cairo_pattern_add_color_stop_rgb(shade, 0, 1.0, 0.66, 0.42);
    cairo_pattern_add_color_stop_rgb(shade, 0.7, palette::pimber_orange.r, palette::pimber_orange.g,
                                     palette::pimber_orange.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, palette::pimber_shade.r, palette::pimber_shade.g,
                                     palette::pimber_shade.b);
    cairo_set_source(cr, shade);
    // fill_preserve keeps the ellipse for the clip below. The clip consumes it, which is why the
    // outline re-adds the ellipse before stroking.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    cairo_save(cr);
    cairo_clip(cr);
    ellipse(cr, p.rx * 0.55, p.ry * 0.62, p.rx * 0.5, p.ry * 0.45);
    set_colour(cr, palette::pimber_belly);
    cairo_fill(cr);
    cairo_restore(cr);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 2.8);
    ellipse(cr, 0, 0, p.rx, p.ry);
    cairo_stroke(cr);

    // Highlight on the crown.
    ellipse(cr, -p.rx * 0.35, -p.ry * 0.55, p.rx * 0.28, p.ry * 0.14);
    set_colour(cr, palette::white, 0.55);
    cairo_fill(cr);

    // Face: eye, blush and mouth.
    draw_eye(cr, p.eye);
    ellipse(cr, 15, 6, 4, 2.6);
    set_colour(cr, palette::blush, 0.8);
    cairo_fill(cr);
    set_colour(cr, palette::ink);
    cairo_set_line_width(cr, 2);
    if (p.mouth_open) {
        ellipse(cr, 20, 7, 3, 3.5);
        fill_outlined(cr, hex(0xb8323f), 2);
    } else {
        cairo_arc(cr, 18, 5, 3.5, 0.2, M_PI * 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void draw_pimber(cairo_t* cr, const Pose& p)
{
    cairo_save(cr);
    // Translating, rotating and translating back turns the whole drawing about the pivot; with
    // whole_turn 0 nothing moves.
    cairo_translate(cr, pivot_x, pivot_y);
    cairo_rotate(cr, p.whole_turn);
    cairo_translate(cr, -pivot_x, -pivot_y);

    // Hips and shoulders come from body space, so they follow tilt and body position; hands and
    // feet are already frame points.
    const Point back_hip = body_to_frame(p, -7, p.ry - 6), front_hip = body_to_frame(p, 6, p.ry - 6);
    const Point back_shoulder = body_to_frame(p, p.back_shoulder.x, p.back_shoulder.y);
    const Point front_shoulder = body_to_frame(p, p.front_shoulder.x, p.front_shoulder.y);

    // The flaps are drawn before limbs and body, so everything else covers their edges.
    if (p.membrane) {  // a flying-squirrel flap from wrist to ankle on each side
        for (int side = 0; side < 2; ++side) {
            const Point h = side ? p.front_hand : p.back_hand;
            const Point f = side ? p.front_foot : p.back_foot;
            const Point sh = side ? front_shoulder : back_shoulder;
            const Point hip = side ? front_hip : back_hip;
            cairo_move_to(cr, sh.x, sh.y);
            cairo_line_to(cr, h.x, h.y);
            // The lower edge sags 9 px, plus ripple, below the midpoint between hand and foot.
            const double mx = (h.x + f.x) / 2, my = (h.y + f.y) / 2 + 9 + p.membrane_ripple;
            cairo_curve_to(cr, mx + 6, my, mx - 6, my, f.x, f.y);
            cairo_line_to(cr, hip.x, hip.y);
            cairo_close_path(cr);
            fill_outlined(cr, side ? palette::pimber_belly : hex(0xf2c992), 2.2);
        }
    }

    // Drawing back limbs, then body, then front limbs makes the far side read as behind.
    limb(cr, back_hip, p.back_foot, palette::pimber_shade, 6);
    foot(cr, p.back_foot, palette::pimber_shade);
    limb(cr, back_shoulder, p.back_hand, palette::pimber_shade, 4);
    hand(cr, p.back_hand, palette::pimber_shade);

    draw_body(cr, p);

    limb(cr, front_hip, p.front_foot, palette::pimber_orange, 6);
    foot(cr, p.front_foot, palette::pimber_belly);
    limb(cr, front_shoulder, p.front_hand, palette::pimber_orange, 4);
    hand(cr, p.front_hand, palette::pimber_belly);
    cairo_restore(cr);
}

// Foot on a run cycle: back along the ground, then lifted forward through the air.
Point run_foot(double phase, double centre_x, double stride, double lift)
{
    // Over a cycle x swings from centre − stride to centre + stride, and the foot is lifted only
    // while sin(phase) > 0, the forward half. With centre 70 and stride 17, phase 0 gives (53,
    // 117.5) and phase π/2 gives (70, 104.5).
    const double x = centre_x - stride * std::cos(phase);
    const double s = std::sin(phase);
    // The foot sits 4.5 above ground_y; with foot's 4.8 vertical radius, the sole just reaches the
    // ground line.
    const double y = ground_y - 4.5 - (s > 0 ? lift * s : 0);
    return {x, y};
}

Pose running_pose(int n)
{
    // n runs 0..7, so phase steps 45°; a ninth frame would equal frame 0, which makes the cycle
    // loop.
    const double phase = tau * n / 8;
    Pose p;
    // cos(2·phase) bobs the body twice per cycle, once per stride.
    p.body_y = 89 - 2.5 * std::cos(2 * phase);
    p.tilt = 0.08;
    p.front_foot = run_foot(phase, 70, 17, 13);
    // The back foot runs half a cycle behind, so the two feet are never lifted at once.
    p.back_foot = run_foot(phase + M_PI, 70, 17, 13);
    p.front_hand = {p.body_x + 13 + 6 * std::cos(phase), p.body_y + 15 - 2 * std::sin(phase)};
    p.back_hand = {p.body_x + 3 - 6 * std::cos(phase), p.body_y + 14 + 2 * std::sin(phase)};
    p.tail_wave = 0.2 * std::sin(phase);
    p.ear_sweep = 0.25 + 0.1 * std::sin(2 * phase);
    return p;
}

Pose boosting_pose(int n)
{
    const double phase = tau * n / 8;
    Pose p;
    p.body_x = 72;
    // cos(4·phase) repeats every two frames, a quick jitter on a body stretched to 27 by 20 and
    // tilted forward.
    p.body_y = 92 - 1.2 * std::cos(4 * phase);
    p.rx = 27;
    p.ry = 20;
    p.tilt = 0.32;
    // The feet are planted well apart and only shuffle ±4 px.
    p.front_foot = {90 + 4 * std::sin(2 * phase), ground_y - 5};
    p.back_foot = {46 - 4 * std::sin(2 * phase), ground_y - 7};
    p.front_hand = {p.body_x - 6, p.body_y + 16};
    p.back_hand = {p.body_x - 16, p.body_y + 12};
    p.ear_sweep = 1;
    p.tail_wave = 0.5 + 0.15 * std::sin(2 * phase);
    p.eye = Eye::determined;
    p.mouth_open = true;
    return p;
}

Pose charging_pose(int n)
{
    const double phase = tau * n / 8;
    Pose p;
    p.body_x = 68;
    // The body sinks and rx swells by the same sin(2·phase) term, a slight breathing in the
    // crouch.
    p.body_y = 100 + 0.8 * std::sin(2 * phase);
    p.rx = 28 + 0.8 * std::sin(2 * phase);
    p.ry = 17.5;
    p.tilt = 0.12;
    p.front_foot = {84, ground_y - 4.5};
    p.back_foot = {54, ground_y - 4.5};
    p.front_hand = {p.body_x + 20, p.body_y + 13};
    p.back_hand = {p.body_x + 9, p.body_y + 14};
    p.ear_sweep = 0.1;
    p.tail_wave = 0.35 * std::sin(4 * phase);
    p.eye = Eye::determined;
    return p;
}

Pose gliding_pose(int n)
{
    // Spread out like a flying squirrel: arms flung up and out, legs trailing, flaps between.
    const double phase = tau * n / 8;
    Pose p;
    p.body_x = 70;
    p.body_y = 88 + 1.5 * std::sin(phase);
    p.rx = 25;
    p.ry = 20;
    p.front_shoulder = {12, 9};
    p.back_shoulder = {-14, 4};
    // Hands reach out to x 108 and 30, leaving room for the flaps between hands and the wide-set
    // feet.
    p.front_hand = {108, 93 + 2 * std::sin(phase)};
    p.back_hand = {30, 82 + 2 * std::sin(phase)};
    p.front_foot = {92, 114};
    p.back_foot = {40, 112};
    p.membrane = true;
    p.membrane_ripple = 3 * std::sin(phase * 2);
    p.ear_sweep = 0.8 + 0.15 * std::sin(phase * 2);
    p.tail_wave = -0.4 + 0.15 * std::sin(phase * 2);
    p.eye = Eye::happy;
    p.mouth_open = true;
    return p;
}

Pose tumbling_pose(int n)
{
    Pose p;
    // t runs 0..1 over frames 0..7, so the hop is 0 at the first and last frames and peaks, about
    // 10 px up, between frames 3 and 4.
    const double t = n / 7.0;
    // Each frame turns 45° more, so repeating from frame 0 continues the roll evenly.
    p.whole_turn = tau * n / 8;               // one forward roll over the eight frames
    p.body_y = 90 - 10 * std::sin(t * M_PI);  // bounced up by the crash, then down again
    // sin(n·2.1) jumps irregularly between frames, giving uncoordinated flailing.
    const double flail = std::sin(n * 2.1);
    p.front_foot = {88 + 6 * flail, 112};
    p.back_foot = {50 - 5 * flail, 114};
    p.front_hand = {96, 78 - 6 * flail};
    p.back_hand = {44, 80 + 6 * flail};
    p.ear_sweep = 0.6 + 0.5 * flail;
    p.tail_wave = 0.6 * flail;
    p.eye = n < 2 ? Eye::determined : Eye::dizzy;
    p.mouth_open = true;
    return p;
}

void speed_lines(cairo_t* cr, int n)
{
    // The generator is reseeded identically on every call, so each line keeps its height and
    // length in all frames and only x changes.
    Scatter s(7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        const double y = 64 + i * 10 + s.range(-2, 2);
        const double len = s.range(14, 26);
        const double x = 26 - std::fmod(n * 9 + i * 13, 24.0);
        set_colour(cr, palette::white, 0.95);
        cairo_set_line_width(cr, 3.5);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y);
        cairo_stroke(cr);
        set_colour(cr, palette::ink, 0.55);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, x + 2, y + 2.5);
        cairo_line_to(cr, x + len, y + 2.5);
        cairo_stroke(cr);
    }
    // kicked-up dust behind the feet
    for (int i = 0; i < 3; ++i) {
        // Each puff's age runs 0 to 1 over the eight frames, the three offset by a third. As it
        // ages a puff drifts back 26 px and up 8, grows from 3 to 8 px radius, and fades out.
        const double age = std::fmod(n / 8.0 + i / 3.0, 1.0);
        cairo_arc(cr, 36 - age * 26, ground_y - 4 - age * 8, 3 + age * 5, 0, tau);
        set_colour(cr, hex(0xf4e3c8), 0.9 * (1 - age));
        cairo_fill(cr);
    }
}

void charge_glow(cairo_t* cr, int n, bool in_front)
{
    const double pulse = 0.5 + 0.5 * std::sin(tau * n / 8);
    if (!in_front) {
        // A flattened halo round the crouching body; it fades out before the frame's edges, so
        // no straight cut shows under the feet.
        const double reach = 50 + 6 * pulse;
        // Pattern space has the halo rim at the unit circle, so the inner radius 8/reach becomes 8
        // px.
        cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 8 / reach, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.55, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 0.55, 1, 0.82, 0.25, 0.45 + 0.2 * pulse);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.75, 0.2, 0);
        cairo_matrix_t to_unit;  // pattern space: the halo's rim is the unit circle
        // A pattern matrix maps user space to pattern space: points are shifted by (−68, −98) and
        // then scaled. The halo is therefore centred at (68, 98) and reaches at most 56 px
        // sideways and 38 px vertically, inside the frame.
        cairo_matrix_init_scale(&to_unit, 1 / reach, 1 / (reach * 0.68));
        cairo_matrix_translate(&to_unit, -68, -98);
        cairo_pattern_set_matrix(glow, &to_unit);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
        return;
    }
    // rising sparkles, in front of the body
    for (int i = 0; i < 5; ++i) {
        // Sparkles rise 60 px from y = 112 over a cycle, spaced a fifth of a cycle apart. Each
        // swells and shrinks with sin(age·π) and fades to 30% alpha.
        const double age = std::fmod(n / 8.0 + i / 5.0, 1.0);
        const double x = 40 + i * 14 + 4 * std::sin(i * 1.7 + age * 5);
        const double y = 112 - age * 60;
        sparkle(cr, x, y, 3 + 3 * std::sin(age * M_PI), palette::white, 1 - age * 0.7);
    }
}

void crash_effects(cairo_t* cr, int n)
{
    // Dust appears in frames 0–3 only. Each frame it spreads, rises 2 px, grows 2.5 px and loses
    // 0.2 alpha, from 0.95 down to 0.35.
    if (n < 4) {  // dust where the pimber hit the ground
        for (int i = 0; i < 4; ++i) {
            const double spread = (n + 1) * 6.0;
            const double x = 70 + (i - 1.5) * (10 + spread * 0.8);
            cairo_arc(cr, x, ground_y - 4 - n * 2, 5 + n * 2.5, 0, tau);
            set_colour(cr, hex(0xf4e3c8), 0.95 - n * 0.2);
            cairo_fill_preserve(cr);
            set_colour(cr, palette::ink, 0.5 - n * 0.1);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    // From frame 2 on, three stars a third of a turn apart circle a flat 30 by 8 orbit, 0.9 rad
    // further each frame. A 7 px ink star under a 5 px yellow one outlines each.
    if (n >= 2) {  // stars circling the dazed pimber
        for (int i = 0; i < 3; ++i) {
            const double a = n * 0.9 + i * tau / 3;
            const double x = 70 + 30 * std::cos(a), y = 54 + 8 * std::sin(a);
            sparkle(cr, x, y, 7, palette::ink, 1);
            sparkle(cr, x, y, 5, palette::sun_yellow, 1);
        }
    }
}

void save_animation(const std::string& dir, const std::string& name, int n, const Canvas& c)
{
    // Frames are numbered from 1 on disk, so n = 0 writes 1.png.
    c.save_png(dir + "pimber/" + name + "/" + std::to_string(n + 1) + ".png");
}

void draw_trail(const std::string& data_dir)
{
    // The streak behind a boosting pimber: its draw point is pixel (256, 128), where the feet are,
    // and it trails back at body height, ending just short of the body so it never covers it.
    for (int n = 0; n < 8; ++n) {
        Canvas c(512, 256);
        cairo_t* cr = c.cr();
        // The body is 32 px above the draw point, the same gap as between ground_y and the default
        // body centre in a pimber frame.
        const double body_y = 128 - 32;
        const double head_x = 222;
        const Rgb bands[] = {palette::pink, palette::sun_yellow, palette::mint};
        for (int b = 0; b < 3; ++b) {
            const double offset = (b - 1) * 9;
            cairo_move_to(cr, head_x, body_y + offset - 5);
            // Each band is a closed strip: the upper edge is traced tailward and the lower edge
            // traced back on the same wave. The half-width tapers from 5 at the head to about 0.8
            // at k = 20, 200 px back.
            for (int k = 0; k <= 20; ++k) {
                const double x = head_x - k * 10;
                // The phase shifts 45° per frame, so ripples run along the streak, and by b per
                // band, so the bands move out of step.
                const double wave = 3 * std::sin(k * 0.6 - n * tau / 8 + b);
                const double half = 5 * (1 - k / 24.0);
                cairo_line_to(cr, x, body_y + offset + wave - half);
            }
            for (int k = 20; k >= 0; --k) {
                const double x = head_x - k * 10;
                const double wave = 3 * std::sin(k * 0.6 - n * tau / 8 + b);
                const double half = 5 * (1 - k / 24.0);
                cairo_line_to(cr, x, body_y + offset + wave + half);
            }
            cairo_close_path(cr);
            // Alpha rises from 0 at 200 px behind the head to 0.95 at the head, so the tail fades
            // out.
            cairo_pattern_t* fade = cairo_pattern_create_linear(head_x - 200, 0, head_x, 0);
            cairo_pattern_add_color_stop_rgba(fade, 0, bands[b].r, bands[b].g, bands[b].b, 0);
            cairo_pattern_add_color_stop_rgba(fade, 1, bands[b].r, bands[b].g, bands[b].b, 0.95);
            cairo_set_source(cr, fade);
            cairo_fill(cr);
        }
        // sparks shed by the streak
        Scatter s(31);
        for (int i = 0; i < 9; ++i) {
            const double x = std::fmod(head_x - s.range(0, 170) - n * 12, 180.0) + 40;
            const double y = body_y + s.range(-20, 20);
            sparkle(cr, x, y, s.range(2.5, 5), palette::white, 0.4 + 0.6 * (x - 40) / 180);
        }
        c.save_png(data_dir + "pimber/trail/" + std::to_string(n + 1) + ".png");
    }
}

}  // namespace

void draw_pimber_animations(const std::string& data_dir)
{
    // Each frame index draws the five pose animations on fresh canvases. Effects painted before
    // draw_pimber sit behind the pimber and those painted after sit in front.
    for (int n = 0; n < 8; ++n) {
        {
            Canvas c(frame_size, frame_size);
            draw_pimber(c.cr(), running_pose(n));
            save_animation(data_dir, "running", n, c);
        }
        {
            Canvas c(frame_size, frame_size);
            speed_lines(c.cr(), n);
            draw_pimber(c.cr(), boosting_pose(n));
            save_animation(data_dir, "boosting", n, c);
        }
        {
            Canvas c(frame_size, frame_size);
            // charge_glow is called on both sides of draw_pimber: the first call paints the halo
            // behind the body, the second the sparkles in front.
            charge_glow(c.cr(), n, false);
            draw_pimber(c.cr(), charging_pose(n));
            charge_glow(c.cr(), n, true);
            save_animation(data_dir, "charging", n, c);
        }
        {
            Canvas c(frame_size, frame_size);
            draw_pimber(c.cr(), gliding_pose(n));
            save_animation(data_dir, "gliding", n, c);
        }
        {
            Canvas c(frame_size, frame_size);
            draw_pimber(c.cr(), tumbling_pose(n));
            crash_effects(c.cr(), n);
            save_animation(data_dir, "tumbling", n, c);
        }
    }
    draw_trail(data_dir);
}

}  // namespace art
