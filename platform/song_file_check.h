// song_file_check.h — what keeps a path from being read as a song before any decoder opens it:
// nothing named, a path the system will not follow, something that is not a regular file, or a
// file that cannot be opened or is empty.
#pragma once
#include <string>

// "cannot read song '<path>': <why>", the one form every refusal of a song file takes.
std::string song_error(const std::string& path, const std::string& why);

// Why the path cannot be a song, in the player's words; empty when it names a regular file that
// opens and holds something. Opens nothing but a regular file, so a named pipe or a device never
// holds it up.
std::string song_file_problem(const std::string& path);

// Throws PlatformError with song_error for what song_file_problem finds.
void check_song_file(const std::string& path);

// Why the system would not follow a path to its file, from the error number stat gave.
std::string unreachable_reason(int error_number);
