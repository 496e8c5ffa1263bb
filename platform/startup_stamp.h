// startup_stamp.h — marks for the start-up benchmark: when QUENVALE_STARTUP_STAMP names a file, the
// moments of the start-up's steps are noted with the process's peak memory at each, and all are
// written to that file once the first title frame has been shown.
#pragma once

// The steps of a start-up that the benchmark lays out on its timeline, in the order they usually come.
enum class StartupStep {
    entered,         // the main function has begun
    decode_started,  // the song's decode has begun (on its own thread)
    decode_ended,    // the song is decoded and its envelope built
    pictures_read,   // every picture file has been read (on the picture threads)
    window_made,     // the window and its renderer exist, not yet shown
    window_shown,
    loading_frame_shown,
    game_built,  // the world and the pimber stand, the stored high score read
};

// Notes the moment of a step the first time it is reached, from any thread; does nothing without
// the variable.
void stamp_startup_step(StartupStep step);

// Notes the first title frame and writes every step reached, one line each as
// "<step> <steady-clock seconds> <peak resident kB>", ending with the line "title …"; the file
// appears whole. Later calls, and every call without the variable, do nothing.
void stamp_first_title_frame();

// The name a step has in the file.
const char* startup_step_name(StartupStep step);
