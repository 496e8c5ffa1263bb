#include "shell/song_over.h"

bool song_over = false;
