// hud.h — the song-progress bar across the top of the screen, with the F10 debug figures.
#pragma once

class GraphicContext;
class Sound;

// Once per game frame, after the analysis views and before the score display.
void draw_hud(Sound* sound, GraphicContext& gc);

// The right end of the progress bar after t seconds of a song of song_length_whole_s whole seconds;
// the bar runs from x 400 to 1000. A song under one whole second has no bar: its left end is returned.
float hud_bar_right(float t, int song_length_whole_s);
