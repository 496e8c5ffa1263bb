// contact_sheet <data-dir> <out-dir> [--window] — lays the game's images out the way the game anchors
// them: every pimber frame with its draw point and turning point, the trail over the running pimber,
// the glass plane's stages with the box the hit test feels, the boost meter empty, half and full, and
// composed frames of play, the final score and the menu screens. Everything is drawn by the game's
// own sprites, world, pimber, HUD, score display and menus on its offscreen graphic context; with
// --window, the composed frames alone are drawn in a window instead, through the renderer the game
// would draw with there (SDL_RENDER_DRIVER names another), so that renderers can be compared.
// The game reads its images from ./data/, so <data-dir> must be a folder named "data".
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "level/glass_plane.h"
#include "level/world.h"
#include "menus/menus.h"
#include "platform/display_window.h"
#include "platform/font.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "platform/platform_setup.h"
#include "platform/screen_size.h"
#include "platform/sound_engine.h"
#include "platform/sound_headless.h"
#include "player/player.h"
#include "player/score.h"
#include "player/score_hud.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"
#include "shell/common/song_over.h"
#include "shell/hud.h"

namespace fs = std::filesystem;

namespace {

std::string out_dir;

const Colour mark_red{1, 0, 0, 1};
const Colour mark_blue{0, 0, 1, 1};
const Colour ground_green{0.2f, 0.6f, 0.2f, 0.6f};

void checker(GraphicContext& gc)
{
    const Colour light{0.92f, 0.93f, 0.96f, 1}, dark{0.82f, 0.84f, 0.88f, 1};
    for (int y = 0; y < gc.get_height(); y += 16)
        for (int x = 0; x < gc.get_width(); x += 16)
            draw::fill(gc, x, y, x + 16, y + 16, ((x / 16) + (y / 16)) % 2 ? dark : light);
}

void cross(GraphicContext& gc, float x, float y, const Colour& colour)
{
    draw::line(gc, x - 6, y, x + 7, y, colour);
    draw::line(gc, x, y - 6, x, y + 7, colour);
}

void square_mark(GraphicContext& gc, float x, float y, const Colour& colour)
{
    draw::box(gc, x - 4, y - 4, x + 4, y + 4, colour);
}

void label(GraphicContext& gc, const std::string& text, float x, float y)
{
    static const Font font(gc, "Tahoma", 20);
    font.draw_text(gc, x, y, text, Colour::black);
}

void save(const GraphicContext& gc, const std::string& name)
{
    const std::string path = out_dir + "/" + name;
    gc.save_png(path);
    std::printf("wrote %s\n", path.c_str());
}

// Every frame of the five body animations at its draw point (red cross, the feet) with its turning
// point (blue square), 32 px above; then the trail frames over the running pimber, as it is drawn.
void pimber_sheets(Player& player)
{
    const char* names[] = {"running", "boosting", "charging", "gliding", "tumbling"};
    Sprite* animations[] = {player.running_sprite.get(), player.boosting_sprite.get(), player.charging_sprite.get(),
                            player.gliding_sprite.get(), player.tumbling_sprite.get()};
    const int cell = 150, left = 110;
    GraphicContext frames = GraphicContext::offscreen(left + 8 * cell, 5 * cell);
    checker(frames);
    for (int a = 0; a < 5; ++a) {
        label(frames, names[a], 4, a * cell + 75);
        for (int n = 0; n < 8; ++n) {
            const float x = left + n * cell + 75, y = a * cell + 127;
            draw::line(frames, x - 70, y, x + 70, y, ground_green);
            animations[a]->set_frame(n);
            animations[a]->draw(frames, x, y);
            cross(frames, x, y, mark_red);
            square_mark(frames, x, y - 32, mark_blue);
        }
    }
    save(frames, "pimber_frames.png");

    GraphicContext trail = GraphicContext::offscreen(4 * 540, 2 * 280);
    checker(trail);
    for (int n = 0; n < 8; ++n) {
        const float x = (n % 4) * 540 + 270, y = (n / 4) * 280 + 140;
        player.running_sprite->set_frame(0);
        player.running_sprite->draw(trail, x, y);
        player.trail_sprite->set_frame(n);
        player.trail_sprite->draw(trail, x, y);
        cross(trail, x, y, mark_red);
    }
    save(trail, "pimber_trail.png");
}

// The five stages of a plane from its draw point (blue cross), with the box in which a pimber's
// draw point meets it (red).
void glass_sheet(GraphicContext& gc)
{
    init_glass_template(gc);
    Sprite plane = glass_template->clone();
    GraphicContext sheet = GraphicContext::offscreen(5 * 270 + 10, 340);
    checker(sheet);
    for (int n = 0; n < 5; ++n) {
        const float x = 10 + n * 270 + 90, y = 150;
        plane.set_frame(n);
        plane.draw(sheet, x, y);
        draw::box(sheet, x, y - 128, x + 64, y + 50, mark_red);
        cross(sheet, x, y, mark_blue);
        label(sheet, "glass" + std::to_string(n), x - 80, 320);
    }
    save(sheet, "glass_frames.png");
}

// The pimber's own meter for a charge of 0, 5 and 10. The meter's fill shows the scale of the
// previous draw, so each is drawn once on a scratch picture first.
void boost_sheet(Player& player)
{
    GraphicContext sheet = GraphicContext::offscreen(3 * 160, 540);
    checker(sheet);
    const float keep_x = player.x;
    player.x = -1000;  // the body off the picture: the meter alone
    const float charges[] = {0, 5, 10};
    for (int i = 0; i < 3; ++i) {
        GraphicContext scratch = GraphicContext::offscreen(160, 540);
        GraphicContext cell = GraphicContext::offscreen(160, 540);
        checker(cell);
        player.charge = charges[i];
        player.draw(scratch);
        player.draw(cell);
        const Rectf all{0, 0, 160, 540};
        sheet.draw_pixels(cell.read_pixels(), all, {i * 160.0f, 0, i * 160.0f + 160, 540}, Colour::white);
        label(sheet, "charge " + std::to_string(static_cast<int>(charges[i])), i * 160 + 40, 530);
    }
    player.x = keep_x;
    save(sheet, "boost_meter.png");
}

// Rolling hills, with calm ground from 20 to 25 s (where the fly hint shows).
float hills(float t)
{
    if (t >= 20 && t < 25) return 0.4f + 0.02f * std::sin(t * 3);
    return 0.45f + 0.25f * std::sin(t * 1.3f) + 0.08f * std::sin(t * 4.1f + 1);
}

// One frame of play drawn as the game loop draws it: the world, the pimber boosting with its
// trail, the HUD and the score display, at world time `world_time`.
void game_frame(GraphicContext& gc, World& world, Player& player, Sound& sound, float world_time, bool lights,
                const std::string& name)
{
    const KeyMap keys;
    FrameTime ft{world_time + world_lag_s, 0};
    sound.set_play_position(static_cast<std::uint32_t>(ft.t * 1000));
    world.sky_mode = lights ? World::lights_sky : World::day_sky;
    world.time = world_time;
    world.update_current_index();
    world.clouds.clear();
    if (!lights) {
        const float places[][2] = {{620, 60}, {150, 200}, {860, 300}};
        for (int i = 0; i < 3; ++i) world.clouds.push_back({places[i][0], places[i][1], 0, 2 * i});
    }
    for (GlassPlane* plane : world.glass_planes) delete plane;
    world.glass_planes.clear();
    auto* plane = new GlassPlane;
    plane->sprite = glass_template->clone();
    plane->point_index = world.current_index + 440;  // near x 560 at four seconds across the screen
    plane->y = world.surface_at(world.screen_x_of(plane->point_index)).surface_y - 20;
    world.glass_planes.push_back(plane);

    // Onto the ground under the pimber, boosting with the trail on.
    player.y = screen_height;
    player.airborne = false;
    player.charge = 6;
    player.update(world, ft, keys);
    player.trail_level = 1;

    gc.clear(Colour::ghost_white);
    world.draw(gc);
    player.draw(gc);
    draw_hud(&sound, gc);
    draw_score_hud(gc);
    save(gc, name);
}

// The three menu screens and the loading frame as the menus draw them, the pointer over one button
// or bubble at a time.
void menu_frames(GraphicContext& gc)
{
    build_menus(gc);
    InputDevice mouse;
    const auto show = [&](int x, int y, const std::string& name) {
        mouse.set_position(x, y);
        update_menus(mouse);
        draw_menus(gc, false);
        save(gc, name);
    };
    draw_menus(gc, true);
    save(gc, "menu_loading.png");
    show(play_button->x + 20, play_button->y + 20, "menu_title.png");
    in_tutorial = true;
    MenuButton* bubbles[] = {charge_bubble, glass_bubble,      take_off_bubble, steer_bubble,
                             flip_bubble,   down_slope_bubble, landing_bubble};
    for (int hovered = 0; hovered < 7; hovered += 3)
        show(bubbles[hovered]->x + 20, bubbles[hovered]->y + 20, "menu_tutorial_" + std::to_string(hovered) + ".png");
    in_tutorial = false;
    in_credits = true;
    show(back_button->x + 20, back_button->y + 20, "menu_credits.png");
    in_credits = false;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool in_window = argc == 4 && std::string(argv[3]) == "--window";
    if (argc != 3 && !in_window) {
        std::fprintf(stderr, "usage: %s <data-dir> <out-dir> [--window]\n", argv[0]);
        return 2;
    }
    try {
        const fs::path data = fs::absolute(argv[1]).lexically_normal();
        const fs::path data_folder = data.filename().empty() ? data.parent_path() : data;
        if (data_folder.filename() != "data" || !fs::is_directory(data_folder))
            throw std::runtime_error("the game reads its images from ./data/: '" + std::string(argv[1]) +
                                     "' is no folder named data");
        fs::create_directories(argv[2]);
        out_dir = fs::absolute(argv[2]).string();
        fs::current_path(data_folder.parent_path());

        std::optional<PlatformSetup> setup;
        std::optional<DisplayWindow> window;
        if (in_window) {
            setup.emplace();
            window.emplace("contact_sheet", screen_width, screen_height);
        }
        GraphicContext gc = window ? window->get_gc() : GraphicContext::offscreen();
        World world(gc, 40, hills);
        Player player(gc);
        const std::unique_ptr<Sound> sound = make_headless_sound_of_length(40000);

        // In a window the pictures live there as textures only, and the sheets are drawn offscreen.
        if (!window) {
            pimber_sheets(player);
            glass_sheet(gc);
            boost_sheet(player);
        }
        score = 1250;
        high_score = 4200;
        game_frame(gc, world, player, *sound, 3.0f, false, "game_frame_day.png");
        game_frame(gc, world, player, *sound, 21.0f, true, "game_frame_lights.png");
        score = 12345;
        song_over = true;
        game_frame(gc, world, player, *sound, 30.0f, false, "final_score.png");
        song_over = false;
        menu_frames(gc);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "contact_sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}
