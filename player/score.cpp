#include "player/score.h"

#include "shell/common/frame_time.h"

int score = 0;
int high_score = 0;
int forward_flips = 0;
int backward_flips = 0;
FlipTextPos flip_text_pos;
std::deque<ScorePopup> score_popups;

void show_flip_bonus(bool landed_ok, float x, float y)
{
    if (forward_flips != 0 || backward_flips != 0) {
        int points = 50 * backward_flips + 60 * forward_flips;
        if (!landed_ok) points = -points;
        score_popups.push_front({x, y - 150, points, points >= 0 ? Colour::dark_green : Colour::red});
        forward_flips = 0;
        backward_flips = 0;
    } else if (!landed_ok) {
        // A bad landing shows what it cost in style, even without flips; the score itself stays.
        score_popups.push_front({x, y - 150, -50, Colour::red});
    }
}

void update_score_popups(const FrameTime& ft)
{
    for (ScorePopup& popup : score_popups) {
        popup.y = popup.y - 20 * ft.dt;
        popup.colour.a = popup.colour.a - ft.dt;
        if (popup.colour.a <= 0) popup.colour.a = 0;
    }
    // Every pop-up ages by the same step and the newest stand in front, so the expired ones
    // always form one run at the back.
    while (!score_popups.empty() && score_popups.back().colour.a == 0) score_popups.pop_back();
}
