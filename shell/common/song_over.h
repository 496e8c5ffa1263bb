// song_over.h — set once the song has played to its end; the world then shows the final score.
#pragma once

extern bool song_over;
