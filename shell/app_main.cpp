#include "shell/app_main.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "analysis/update_analysis.h"
#include "level/world.h"
#include "menus/menus.h"
#include "platform/display_window.h"
#include "platform/file_dialog.h"
#include "platform/platform_setup.h"
#include "platform/sound_engine.h"
#include "player/high_score.h"
#include "player/player.h"
#include "player/score.h"
#include "shell/dev_keys.h"
#include "shell/frame_time.h"
#include "shell/hud.h"
#include "shell/key_map.h"
#include "shell/song_over.h"

namespace {
// The terrain covers a song's whole seconds but its last, so a song under two seconds has none.
constexpr float shortest_playable_song_s = 2.0f;
}  // namespace

void on_window_close()
{
    std::fflush(nullptr);
    // At once: neither the shutdown nor any static destructor runs while the audio thread plays.
    std::_Exit(0);
}

int app_main(const std::vector<std::string>& args)
{
    PlatformSetup platform_setup;

    std::string music_path = args.size() > 1 ? args[1] : std::string();
    if (music_path.empty()) music_path = show_open_file_dialog("Quenvale - Open music file");
    if (music_path.empty()) throw std::runtime_error("no music file was chosen");

    SoundEngine* sound_engine = create_sound_engine();
    SoundSource* analysis_source =
        sound_engine->add_sound_source_from_file(music_path, StreamMode::no_streaming, false);
    analysis_source->set_forced_streaming_threshold(104857600);
    build_envelope(*analysis_source);
    const double decoded_seconds = analysis_source->get_play_length() / 1000.0;
    sound_engine->remove_sound_source(analysis_source);
    if (decoded_seconds < shortest_playable_song_s) {
        throw std::runtime_error("'" + music_path + "' is too short to play: " +
                                 std::to_string(decoded_seconds).substr(0, 4) +
                                 " s of sound, and a song needs at least 2 s");
    }

    const std::string window_title = make_window_title(music_path);
    DisplayWindow window(window_title, 1024, 768);
    window.set_close_handler(&on_window_close);

    GraphicContext gc = window.get_gc();
    InputDevice& keyboard = window.get_keyboard();
    KeyMap keys;

    build_menus(gc);
    draw_menus(gc, true);
    window.flip(1);

    Sound* sound = sound_engine->play_2d(music_path, false, true, true, StreamMode::auto_detect, false);
    const float song_length = static_cast<float>(sound->get_play_length() / 1000.0);

    PeakSpline spline;
    World world(gc, song_length, spline);
    Player player(gc);

    FrameTime frame_time{0, 0};
    load_high_score(music_path);

    for (;;) {
        keys.update(keyboard);
        const bool start_game = update_menus(window.get_mouse());
        draw_menus(gc, false);
        if (keys.was_pressed("esc")) return 0;
        if (start_game) break;
        window.flip(1);
        window.process_messages();
    }
    sound->set_is_paused(false);

    for (;;) {
        keys.update(keyboard);
        gc.clear(Colour::ghost_white);
        advance_frame_time(frame_time, sound->get_play_position());

        world.update(player, frame_time, gc, keys);
        world.draw(gc);
        player.update(world, frame_time, keys);
        player.draw(gc);
        handle_dev_keys(keys, sound);
        update_slow_motion(frame_time, player, sound);
        update_analysis(gc, frame_time.t);
        draw_hud(sound, gc);
        update_score_popups(frame_time);
        draw_score_hud(gc);
        handle_toggle_keys(keys);
        if (sound->is_finished()) {
            song_over = true;
            save_high_score(music_path);
        }
        if (keys.was_pressed("esc")) return 0;
        window.flip(1);
        window.process_messages();
    }
}
