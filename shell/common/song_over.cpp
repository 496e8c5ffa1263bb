/*
 * Holds the song-over flag, false until a game frame finds the song finished.
 */
#include "shell/common/song_over.h"

bool song_over = false;
