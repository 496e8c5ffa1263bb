// program_state.cpp — the start-of-run values of every program-wide setting the tests touch.
#include "support/program_state.h"

#include "analysis/band_detection.h"
#include "level/world.h"
#include "menus/menus.h"
#include "platform/system_clock.h"
#include "player/high_score.h"
#include "player/player.h"
#include "player/score.h"
#include "shell/common/dev_settings.h"
#include "shell/common/random.h"
#include "shell/common/song_over.h"
#include "shell/slow_motion.h"

void reset_program_state()
{
    score = 0;
    high_score = 0;
    high_score_saved = false;
    forward_flips = 0;
    backward_flips = 0;
    flip_text_pos = {};
    score_popups.clear();
    // Zero tap times lie far behind a rig's clock, which starts at 100000, so a first tap cannot
    // pair with one left by an earlier test.
    last_space_tap_ms = 0;
    last_left_tap_ms = 0;
    last_right_tap_ms = 0;
    camera_lift = 0;
    // These two start at 4 and 1 rather than zero, matching a fresh run.
    visible_seconds = 4;
    speed_cap = 1;
    slow_motion_enabled = false;
    show_debug_text = false;
    show_spectrum_view = false;
    show_envelope_view = false;
    in_tutorial = false;
    in_credits = false;
    song_over = false;
    peak_map.clear();
    // State 1 is the start-of-run state, so the draws after it are a fresh run's first draws.
    set_random_state(1);
    // An empty source gives the system clock back its real time, undoing any driven clock a test
    // left set.
    system_clock::set_time_source({});
}
