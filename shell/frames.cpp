/*
 * Runs one frame of the title screen or of the game against state the caller passes in. The game
 * frame polls keys first, so every later step sees this frame's presses. It then advances the song
 * clock, updates and draws the world before the pimber, and applies the developer keys and slow
 * motion. Next it draws the analysis views, progress bar and score display over the scene, and
 * last handles the debug toggles.
 */
#include "shell/frames.h"

#include "analysis/update_analysis.h"
#include "level/world.h"
#include "menus/menus.h"
#include "platform/graphic_context.h"
#include "platform/sound_engine.h"
#include "player/high_score.h"
#include "player/player.h"
#include "player/score.h"
#include "player/score_hud.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"
#include "shell/common/song_over.h"
#include "shell/dev_keys.h"
#include "shell/hud.h"
#include "shell/slow_motion.h"
#include "shell/toggle_keys.h"

TitleOutcome run_title_frame(GraphicContext& gc, KeyMap& keys, const InputDevice& keyboard, const InputDevice& mouse)
{
    // Keys are polled before the Esc check, so a press is seen on the frame it happens.
    keys.update(keyboard);
    const bool start_game = update_menus(mouse);
    draw_menus(gc, false);
    // Esc wins over a play press in the same frame.
    if (keys.was_pressed("esc")) return TitleOutcome::quit;
    if (start_game) return TitleOutcome::play;
    return TitleOutcome::stay;
}

bool run_game_frame(GameFrameContext& f)
{
    f.keys.update(f.keyboard);
    f.gc.clear(Colour::ghost_white);
    // The clock follows the sound's play position, so pausing or slowing the song slows every step
    // after it.
    advance_frame_time(f.frame_time, f.sound->get_play_position());

    f.world.update(f.player, f.frame_time, f.gc, f.keys);
    f.world.draw(f.gc);
    f.player.update(f.world, f.frame_time, f.keys);
    f.player.draw(f.gc);
    handle_dev_keys(f.keys, f.sound);
    update_slow_motion(f.frame_time, f.player, f.sound);
    update_analysis(f.gc, f.frame_time.t);
    draw_hud(f.sound, f.gc);
    update_score_popups(f.frame_time);
    draw_score_hud(f.gc);
    handle_toggle_keys(f.keys);
    if (f.sound->is_finished()) {
        song_over = true;
        save_high_score(f.music_path);  // writes at most once a run
    }
    // Esc ends the game even after the song is over.
    return !f.keys.was_pressed("esc");
}
