#include "shell/app_main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "level/terrain_sampling.h"
#include "menus/menus.h"
#include "platform/decode_song.h"
#include "platform/display_window.h"
#include "platform/file_dialog.h"
#include "platform/image_preloader.h"
#include "platform/platform_setup.h"
#include "platform/screen_size.h"
#include "platform/song_file_check.h"
#include "platform/sound_engine.h"
#include "platform/startup_stamp.h"
#include "player/high_score.h"
#include "shell/common/data_path.h"
#include "shell/common/key_map.h"
#include "shell/frames.h"
#include "shell/start_up.h"

namespace {
// The terrain covers a song's whole seconds but its last, so a song under two seconds has none.
constexpr float shortest_playable_song_s = 2.0f;

// The terrain ends where its float time stops moving on (see terrain_covers); a longer song could
// never be laid out, so it is refused rather than left to fill the memory.
void refuse_if_too_long(const std::string& music_path, double seconds)
{
    if (terrain_covers(static_cast<float>(seconds))) return;
    char text[128];
    std::snprintf(text, sizeof text, "it holds %.2f s of sound, and the level has room for less than %lld s", seconds,
                  static_cast<long long>(first_second_without_terrain + 2));
    throw std::runtime_error("cannot play '" + music_path + "': " + text);
}
}  // namespace

std::string make_window_title(const std::string& path) { return "Quenvale - " + path; }

void on_window_close()
{
    std::fflush(nullptr);
    // At once: neither the shutdown nor any static destructor runs while the audio thread plays.
    std::_Exit(0);
}

int app_main(const std::vector<std::string>& args)
{
    stamp_startup_step(StartupStep::entered);
    // Before any thread of the game's own starts: SDL's video start may fork a helper (D-Bus's
    // autolaunch), and a fork while other threads run can leave the child stuck on a lock they hold.
    PlatformSetup platform_setup;

    std::string music_path = args.size() > 1 ? args[1] : std::string();
    if (music_path.empty()) music_path = show_open_file_dialog("Quenvale - Open music file");
    if (music_path.empty()) throw std::runtime_error("no music file was chosen");
    // Before anything opens the path: a named pipe would hold the header probe for ever.
    check_song_file(music_path);

    // The header's length, before anything is decoded; the decoded length is checked again below.
    const std::int64_t header_ms = probe_song_length_ms(music_path);
    if (header_ms >= 0) refuse_if_too_long(music_path, header_ms / 1000.0);

    // The pictures are read on worker threads while the song decodes; the menus, the world
    // and the pimber then take them ready-made, most of them as textures already.
    ImagePreloader preloaded_images(data_directory);

    // The song decodes on a thread of its own while the window and its renderer are made out of
    // sight; the window shows only once the song has decoded and is known to be playable.
    SoundEngine* sound_engine = create_sound_engine();
    SongAnalysis analysis(*sound_engine, music_path);
    std::optional<DisplayWindow> opened_window;
    try {
        opened_window.emplace(make_window_title(music_path), screen_width, screen_height,
                              DisplayWindow::Showing::on_show);
    } catch (...) {
        analysis.wait();  // a song that cannot be played is what the player hears of first
        throw;
    }
    stamp_startup_step(StartupStep::window_made);
    DisplayWindow& window = *opened_window;
    GraphicContext gc = window.get_gc();
    // While the song decodes, each picture read by then becomes a texture.
    for (bool decoded = false; !decoded && preloaded_images.keep_read_ones_as_textures(gc) > 0;)
        decoded = analysis.wait_for(std::chrono::milliseconds(1));
    const double decoded_seconds = analysis.wait();
    if (decoded_seconds < shortest_playable_song_s) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", decoded_seconds);
        throw std::runtime_error("cannot play '" + music_path + "': it holds " + seconds +
                                 " s of sound, and a song needs at least 2 s");
    }
    refuse_if_too_long(music_path, decoded_seconds);

    window.show();
    stamp_startup_step(StartupStep::window_shown);
    window.set_close_handler(&on_window_close);

    InputDevice& keyboard = window.get_keyboard();
    KeyMap keys;

    build_menus(gc);
    draw_menus(gc, true);
    window.flip(1);
    stamp_startup_step(StartupStep::loading_frame_shown);

    Sound* sound = sound_engine->play_2d(music_path, false, true, true, StreamMode::auto_detect, false);
    const float song_length = static_cast<float>(sound->get_play_length() / 1000.0);

    Game game(gc, song_length);
    load_high_score(music_path);
    stamp_startup_step(StartupStep::game_built);

    for (;;) {
        const TitleOutcome outcome = run_title_frame(gc, keys, keyboard, window.get_mouse());
        if (outcome == TitleOutcome::quit) return 0;
        if (outcome == TitleOutcome::play) break;
        window.flip(1);
        stamp_first_title_frame();
        window.process_messages();
    }
    sound->set_is_paused(false);

    GameFrameContext frame{gc, keys, keyboard, sound, game.frame_time, game.world, game.player, music_path};
    while (run_game_frame(frame)) {
        window.flip(1);
        window.process_messages();
    }
    return 0;
}
