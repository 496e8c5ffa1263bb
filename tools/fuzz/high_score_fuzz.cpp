// high_score_fuzz.cpp — libFuzzer target: arbitrary bytes as the high-score file. Each input is read
// for a fixed song path and for a path taken from the input's first line (so records match), then a
// better score is saved for that path and read back. When the file held only intact records, the
// appended one must be the value read back.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Whether the bytes are whole records only (the last score line may lack its newline): a file
// the game could have written. Damaged files have no defined best score beyond "no crash".
bool holds_intact_records(const std::string& bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t key_end = bytes.find('\n', at);
        if (key_end == std::string::npos) return false;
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
    // The reader looks in ./data/; give every run a scratch working directory of its own.
    char dir[] = "/tmp/quenvale-high-score-fuzz-XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0 || mkdir("data", 0700) != 0) std::abort();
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
        if (holds_intact_records(bytes) && high_score != score) {
            std::fprintf(stderr, "saved %d after an intact file, read back %d\n", score, high_score);
            std::abort();
        }
    }
    return 0;
}
