// score_hud.h — the score display: score, stored best, floating pop-ups and the flip combo text.
#pragma once
#include <string>

class GraphicContext;
struct ScorePopup;

// "+" before non-negative points; drawn in the pop-up's colour, so it fades with its alpha.
void draw_score_popup(const ScorePopup& popup, GraphicContext& gc);
// The whole score display, drawn over everything else once a frame.
void draw_score_hud(GraphicContext& gc);
// The combo text of the current jump's flips, forward first: "60 x 2 + 50"; empty without flips.
std::string flip_combo_text(int forward, int backward);
