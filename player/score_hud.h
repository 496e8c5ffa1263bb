// score_hud.h — the score display, drawn over everything else: the score, the stored best, the
// floating pop-ups and the combo text of the current jump's flips.
#pragma once
#include <string>
#include "player/score.h"

class GraphicContext;

// "+" before non-negative points; drawn in the pop-up's colour, so it fades with its alpha.
void draw_score_popup(const ScorePopup& popup, GraphicContext& gc);
// Once a frame: score, stored best, pop-ups, combo text.
void draw_score_hud(GraphicContext& gc);
// The combo text of the current jump's flips, forward first: "60 x 2 + 50"; empty without flips.
std::string flip_combo_text(int forward, int backward);
