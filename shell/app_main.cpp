#include "shell/app_main.h"

#include <cstdio>
#include <malloc.h>
#include <malloc.h>
#include <malloc.h>
#include <cstdlib>
#include <stdexcept>

#include "analysis/envelope.h"
#include "analysis/peak_spline.h"
#include "level/world.h"
#include "menus/menus.h"
#include "platform/display_window.h"
#include "platform/file_dialog.h"
#include "platform/image_preloader.h"
#include "platform/platform_setup.h"
#include "platform/sound_engine.h"
#include "player/high_score.h"
#include "player/player.h"
#include "shell/data_path.h"
#include "shell/frame_time.h"
#include "shell/frames.h"
#include "shell/key_map.h"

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

    // The pictures are read on worker threads while the song decodes here; the menus, the world
    // and the pimber then take them ready-made.
    ImagePreloader preloaded_images(data_directory);

    SoundEngine* sound_engine = create_sound_engine();
    SoundSource* analysis_source =
        sound_engine->add_sound_source_from_file(music_path, StreamMode::no_streaming, false);
    analysis_source->set_forced_streaming_threshold(104857600);
    build_envelope(*analysis_source);
    const double decoded_seconds = analysis_source->get_play_length() / 1000.0;
    sound_engine->remove_sound_source(analysis_source);
    if (decoded_seconds < shortest_playable_song_s) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f", decoded_seconds);
        throw std::runtime_error("cannot play '" + music_path + "': it holds " + seconds +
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
        const TitleOutcome outcome = run_title_frame(gc, keys, keyboard, window.get_mouse());
        if (outcome == TitleOutcome::quit) return 0;
        if (outcome == TitleOutcome::play) break;
        window.flip(1);
        window.process_messages();
    }
    sound->set_is_paused(false);

    GameFrameContext frame{gc, keys, keyboard, sound, frame_time, world, player, music_path};
    while (run_game_frame(frame)) {
        window.flip(1);
        window.process_messages();
    }
    return 0;
}
