// score.h — the score of a run: the running score, the stored best, the flip counters of the
// current jump and the floating pop-ups that show every change (drawn by score_hud.h).
#pragma once
#include <deque>
#include "platform/colour.h"

struct FrameTime;

// One floating score text; the colour's alpha is also its remaining life (1 when pushed).
struct ScorePopup {
    float x = 0;
    float y = 0;
    int points = 0;
    Colour colour;
};

// Where the pimber was when a flip counter was last written; the combo text floats above it.
struct FlipTextPos {
    float x = 0;
    float y = 0;
};

extern int score;           // this run's score; may go negative
extern int high_score;      // the last stored record for this song, 0 when none; read once at start-up
extern int forward_flips;   // whole nose-down flips of the current jump, 60 points each
extern int backward_flips;  // whole nose-up flips of the current jump, 50 points each
extern FlipTextPos flip_text_pos;
extern std::deque<ScorePopup> score_popups;  // newest at the front

// After a landing: turns the flip counters into a display-only bonus pop-up and clears them.
void show_flip_bonus(bool landed_ok, float x, float y);
// Once a frame: pop-ups rise 20 px and fade by 1 per second of song time; expired ones leave.
void update_score_popups(const FrameTime& ft);
