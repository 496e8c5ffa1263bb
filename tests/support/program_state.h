// program_state.h — puts the game's program-wide values back to their start-of-run state, so that a
// test starts as a fresh run does, whatever the tests before it in the same program left behind.
#pragma once

// The score and its pop-ups, the flip counters, the tap times, the camera lift, the developer keys'
// settings and debug views, the menu screen, the end of the song, the look-ahead band verdicts, the
// random generator (back at 1, so the first draws are the run's first) and the real system clock.
void reset_program_state();
