// high_score.h — the best score of each song, kept in the plain-text file "highscores" in the
// data directory: records of two lines (the music path exactly as given, then the score), only
// ever appended; the last record of a path is the one that counts. Lines may end in CR LF.
#pragma once
#include <string>

// Set by the first save_high_score call of a run, so that a run appends at most one record.
extern bool high_score_saved;

// Sets high_score from the last intact record of this path; leaves it at 0 when there is none.
// Damaged lines are passed over: the records after them still count.
void load_high_score(const std::string& music_path);
// Once per run: appends a record when score beats the value read at start-up.
void save_high_score(const std::string& music_path);
