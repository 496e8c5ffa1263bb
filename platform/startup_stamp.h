// startup_stamp.h — a mark for the start-up benchmark: when QUENVALE_STARTUP_STAMP names a file, the
// moment the first title frame has been shown is written to it with the process's peak memory so far.
#pragma once

// Writes "title <steady-clock seconds> <peak resident kB>" on the first call; later calls, and every
// call without the variable, do nothing.
void stamp_first_title_frame();
