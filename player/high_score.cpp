#include "player/high_score.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>

#include "player/score.h"
#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"

bool high_score_saved = false;

namespace {

// The lines of the file, read ahead as far as asked. A CR before a newline belongs to the line end
// (a file written on Windows ends its lines with CR LF), and empty lines are passed over: no path
// is empty, and no score either.
class RecordLines {
public:
    explicit RecordLines(std::istream& in) : in_(in) {}

    // The line `ahead` lines after the current one; null past the end of the file.
    const std::string* peek(std::size_t ahead = 0)
    {
        while (ahead_.size() <= ahead) {
            std::string line;
            if (!std::getline(in_, line)) return nullptr;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) ahead_.push_back(std::move(line));
        }
        return &ahead_[ahead];
    }
    void next() { ahead_.pop_front(); }

private:
    std::istream& in_;
    std::deque<std::string> ahead_;
};

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_blank(const std::string& line) { return std::all_of(line.begin(), line.end(), is_space); }

struct ScoreLine {
    int value;
    bool plain;  // nothing but the number (and white space) on the line, as the game writes it
};

// A line that begins with a signed whole number, after white space; what follows it is ignored.
// A number too large for a score is not one.
std::optional<ScoreLine> read_score_line(const std::string& line)
{
    const char* at = line.data();
    const char* const end = at + line.size();
    while (at < end && is_space(*at)) ++at;
    const char* number = at;
    if (at < end && (*at == '+' || *at == '-')) ++at;
    if (at == end || !is_digit(*at)) return std::nullopt;
    if (*number == '+') ++number;  // from_chars takes a minus sign only
    int value = 0;
    const std::from_chars_result read = std::from_chars(number, end, value);
    if (read.ec != std::errc{}) return std::nullopt;
    return ScoreLine{value, std::all_of(read.ptr, end, is_space)};
}

bool is_plain_score(const std::string* line)
{
    if (!line) return false;
    const std::optional<ScoreLine> score_line = read_score_line(*line);
    return score_line && score_line->plain;
}

// Whether the current line, a number with more after it, is the path of a record ("01 Intro.mp3")
// rather than a score with words after it ("1200 words"). As a path it takes the next line for its
// score, and the lines of plain numbers after that pair up into records of their own: so it is a
// path when an odd count of plain numbers follows it, and a score otherwise.
bool starts_a_record(RecordLines& lines)
{
    std::size_t plain = 0;
    while (is_plain_score(lines.peek(plain + 1))) ++plain;
    return plain % 2 == 1;
}

}  // namespace

// Records are read in order, and one whose score line is damaged (or missing) sets nothing but
// does not end the reading: the line in its score's place is taken for the next record's path
// whenever it cannot be the score, so every intact record after the damage is read. A line after
// a path is its score when it begins with a number; a path may look like a number too, and once a
// record is complete the next line is a path, whatever it holds.
void load_high_score(const std::string& music_path)
{
    std::ifstream file(data_path("highscores"));
    if (!file.is_open()) return;

    RecordLines lines(file);
    std::optional<std::string> path;  // read, its score not yet
    for (const std::string* line; (line = lines.peek()) != nullptr; lines.next()) {
        if (!path) {
            path = *line;
            continue;
        }
        // White space before the number may take lines of its own.
        if (is_blank(*line)) continue;
        const std::optional<ScoreLine> score_line = read_score_line(*line);
        if (score_line && (score_line->plain || !starts_a_record(lines))) {
            if (*path == music_path) high_score = score_line->value;
            path.reset();
        } else {
            path = *line;
        }
    }
}

namespace {

// A file-size limit (ulimit -f) answers a write past it with SIGXFSZ, which ends the process and
// leaves the part of the record that fitted. Ignored, the signal gives way to EFBIG, and the write
// fails like any other. Only while the record is written: the previous disposition comes back
// afterwards, so the rest of the game, and every program it starts (which would inherit an ignored
// signal), sees the limit as before. The signal is only ever raised in the thread that writes past
// the limit, and an ignored signal is thrown away rather than left pending, so nothing arrives late.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (restore_) ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool restore_ = false;
};

}  // namespace

// Appends the whole record with one write, so that a crash cannot leave half of it behind. A write
// that fails or stops short (a full disk, a size limit) is undone: the file is cut back to its size
// before, or removed when this append made it, since a fragment would glue the next record to it
// and lose that record to every later read.
static bool append_record(const std::string& path, const std::string& record)
{
    bool made = false;
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        made = fd >= 0;
    }
    if (fd < 0) return false;
    struct stat before {};
    bool ok = ::fstat(fd, &before) == 0;
    std::size_t written = 0;
    const FileSizeSignalIgnored size_limit_fails_plainly;
    while (ok && written < record.size()) {
        const ssize_t n = ::write(fd, record.data() + written, record.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            ok = false;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    int saved_errno = errno;
    // Data that did not reach the disk may be reported only when the file is closed.
    if (::close(fd) != 0 && ok) {
        saved_errno = errno;
        ok = false;
    }
    if (!ok && made) {
        ::unlink(path.c_str());
    } else if (!ok && written > 0) {
        // Should this fail too, nothing more can be done; the message about the save says enough.
        [[maybe_unused]] const int cut = ::truncate(path.c_str(), before.st_size);
    }
    errno = saved_errno;
    return ok;
}

// Whether the file ends in the middle of a line (its last score written without a newline, say).
// A record appended there would be glued to that line and lost to every later read.
static bool ends_without_newline(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file.is_open()) return false;
    const std::streamoff size = file.tellg();
    if (size <= 0) return false;
    file.seekg(size - 1);
    char last = '\n';
    file.get(last);
    return last != '\n';
}

void save_high_score(const std::string& music_path)
{
    if (high_score_saved) return;
    high_score_saved = true;
    if (score <= high_score) return;

    const std::string path = data_path("highscores");
    // A newline in the path would split its record in two and derail every later read of the file;
    // a carriage return is taken for half of a line end when read back, and would file the score
    // under another path.
    if (music_path.find_first_of("\n\r") != std::string::npos) {
        std::cerr << "quenvale: the high score was not saved: the music file's path contains a line break\n";
        return;
    }
    const std::string line_end = ends_without_newline(path) ? "\n" : "";
    const std::string record = line_end + music_path + "\n" + number_to_string(score) + "\n";
    if (!append_record(path, record))
        std::cerr << "quenvale: could not save the high score to " << path << ": " << std::strerror(errno) << "\n";
}
