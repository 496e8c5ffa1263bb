// high_score_fuzz.cpp — libFuzzer target: arbitrary bytes as the high-score file. Each input is read
// for a fixed song path and for a path taken from the input's first line (so records match), then a
// better score is saved for that path and read back. The appended record must be the value read
// back when the file held only intact records, and also after any damage unless the path itself
// could be a score line (a plain number, or nothing but white space).
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "player/high_score.h"

// The two globals of player/score.cpp that the high-score file touches; the rest of that file draws
// and would drag the graphics in.
int score = 0;
int high_score = 0;

namespace {

void write_file(const char* path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A score line as the game writes it: an optional minus sign and decimal digits that fit an int.
bool is_score_line(const std::string& line)
{
    std::size_t digits = line.size();
    if (!line.empty() && line[0] == '-') --digits;
    if (digits == 0 || digits > 9) return false;
    for (std::size_t i = line.size() - digits; i < line.size(); ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return true;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A path that the game saves (no line break in it) and reads back whatever lies before its record:
// one that could not itself be the score of a damaged record before it, a line of white space
// around a plain whole number, or of white space alone.
bool path_kept_after_damage(const std::string& path)
{
    if (path.find('\r') != std::string::npos) return false;
    std::size_t first = 0, last = path.size();
    while (first < last && is_space(path[first])) ++first;
    while (last > first && is_space(path[last - 1])) --last;
    if (first == last) return false;
    std::string number = path.substr(first, last - first);
    if (number[0] == '+' || number[0] == '-') number.erase(0, 1);
    return number.empty() || number.find_first_not_of("0123456789") != std::string::npos;
}

// Whether the bytes are whole records only (the last score line may lack its newline): a file
// the game could have written, so no path line is empty. Damaged files promise only that their
// intact records after the damage are read, which the second check covers for the input's path.
bool holds_intact_records(const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t key_end = bytes.find('\n', at);
        if (key_end == std::string::npos || key_end == at) return false;
        if (key_end == at + 1 && bytes[at] == '\r') return false;
        std::size_t score_end = bytes.find('\n', key_end + 1);
        if (score_end == std::string::npos) score_end = bytes.size();
        if (!is_score_line(bytes.substr(key_end + 1, score_end - key_end - 1))) return false;
        at = score_end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader looks in ./data/; give every run a scratch working directory of its own, gone
    // again when the run ends.
    static char dir[] = "/tmp/quenvale-high-score-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0 || mkdir("data", 0700) != 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    write_file("data/highscores", data, size);

    high_score = 0;
    load_high_score("/home/player/Music/song.mp3");

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string key = bytes.substr(0, bytes.find('\n'));
    high_score = 0;
    load_high_score(key);
    const int before = high_score;

    // A better score for the input's own path, appended and read back.
    if (before < 2000000000) {
        score = before + 1;
        high_score_saved = false;
        save_high_score(key);
        high_score = 0;
        load_high_score(key);
        // The game never plays an empty path, and never saves one with a line break.
        const bool saved = !key.empty() && key.find('\r') == std::string::npos;
        if (saved && holds_intact_records(bytes) && high_score != score) {
            std::fprintf(stderr, "saved %d after an intact file, read back %d\n", score, high_score);
            std::abort();
        }
        if (path_kept_after_damage(key) && high_score != score) {
            std::fprintf(stderr, "saved %d after a damaged file, read back %d\n", score, high_score);
            std::abort();
        }
    }
    return 0;
}
