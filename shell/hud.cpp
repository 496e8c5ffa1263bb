/*
 * Draws the song-progress bar and its "time" label. While show_debug_text is on, it also shows the
 * played and total whole seconds, the playback speed and the visible span. The song length, font,
 * image and colour are function statics, read once on the first call from the first sound passed
 * in.
 */
#include "shell/hud.h"

#include "platform/font.h"
#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/sound_engine.h"
#include "shell/common/data_path.h"
#include "shell/common/dev_settings.h"
#include "shell/common/number_to_string.h"

namespace {
constexpr float bar_left = 400;
constexpr float bar_right_mark = 1000;
}  // namespace

float hud_bar_right(float t, int song_length_whole_s)
{
    if (song_length_whole_s <= 0) return bar_left;
    // Example: 30 s into a 120-second song the bar ends at 400 + 600 × 30 / 120 = 550. The value
    // of t is not clamped to the song length.
    return bar_left + 600 * t / song_length_whole_s;
}

void draw_hud(Sound* sound, GraphicContext& gc)
{
    static const Font hud_font(gc, "Tahoma", 20);
    static const Image time_word(gc, data_path("text/word_time.png"));
    // Truncated to whole seconds: a 90.9 s song counts as 90.
    static const int song_length_whole_s = static_cast<int>(sound->get_play_length() / 1000);
    static const Colour progress_colour{0, 0.8f, 1, 1};

    if (show_debug_text) {
        const int whole_seconds_played = static_cast<int>(sound->get_play_position() / 1000);
        hud_font.draw_text(
            gc, 900, 20,
            "Time: " + number_to_string(whole_seconds_played) + "/" + number_to_string(song_length_whole_s),
            Colour::black);
    }

    draw::line(gc, bar_left, 5, bar_left, 25, progress_colour);
    draw::line(gc, bar_right_mark, 5, bar_right_mark, 25, progress_colour);

    // The position is read again in fractional seconds, unlike the whole-second debug figure, so
    // the fill grows smoothly.
    const float t = static_cast<float>(sound->get_play_position() / 1000.0);
    draw::fill(gc, bar_left, 10, hud_bar_right(t, song_length_whole_s), 20, progress_colour);

    time_word.draw(gc, 320, 5);

    if (show_debug_text) {
        hud_font.draw_text(gc, 650, 20, "Speed: " + number_to_string(sound->get_playback_speed()), Colour::black);
        hud_font.draw_text(gc, 790, 20, "Vis Secs: " + number_to_string(visible_seconds), Colour::black);
    }
}
