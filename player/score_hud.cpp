/*
 * Draws the score display each frame from the shared state in score.h. It puts the running score
 * at top left, the stored best at bottom right once it is above 0, every queued pop-up, and the
 * flip combo text 100 px above flip_text_pos. Fonts and word images are function statics, built on
 * the first call with that call's context.
 */
#include "player/score_hud.h"

#include "platform/font.h"
#include "platform/graphic_context.h"
#include "platform/image.h"
#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"

void draw_score_popup(const ScorePopup& popup, GraphicContext& gc)
{
    static const Font popup_font(gc, "Tahoma", 20);
    // Negative values already carry their minus sign from number_to_string, so only non-negative
    // ones get a "+": 0 shows "+0", -30 shows "-30".
    const std::string text = popup.points >= 0 ? "+" + number_to_string(popup.points) : number_to_string(popup.points);
    popup_font.draw_text(gc, popup.x, popup.y, text, popup.colour);
}

std::string flip_combo_text(int forward, int backward)
{
    std::string text;
    if (forward > 0) {
        text += "60";
        // A count of 1 shows no multiplier. For example, forward 2 and backward 1 give "60 x 2",
        // then " + 50", making "60 x 2 + 50".
        if (forward > 1) text += " x " + number_to_string(forward);
    }
    if (backward > 0) {
        if (!text.empty()) text += " + ";
        text += "50";
        if (backward > 1) text += " x " + number_to_string(backward);
    }
    return text;
}

void draw_score_hud(GraphicContext& gc)
{
    static const Font score_font(gc, "Tahoma", 20);
    static const Image score_word(gc, data_path("text/word_score.png"));
    static const Image high_score_word(gc, data_path("text/word_high-score.png"));

    score_word.draw(gc, 10.0f, 5.0f);
    score_font.draw_text(gc, 100, 20, number_to_string(score), score >= 0 ? Colour::dark_green : Colour::red);

    if (high_score > 0) {
        high_score_word.draw(gc, 825.0f, 705.0f);
        score_font.draw_text(gc, 955, 730, number_to_string(high_score), Colour::black);
    }

    // Front to back: the older pop-ups end up drawn over the newer ones.
    for (const ScorePopup& popup : score_popups) draw_score_popup(popup, gc);

    const std::string combo = flip_combo_text(forward_flips, backward_flips);
    // Both counters at 0 give an empty string, which keeps the combo text off screen between
    // jumps.
    if (!combo.empty()) score_font.draw_text(gc, flip_text_pos.x, flip_text_pos.y - 100, combo, Colour::dark_green);
}
