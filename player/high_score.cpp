#include "player/high_score.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>

#include "player/score.h"
#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"

bool high_score_saved = false;

void load_high_score(const std::string& music_path)
{
    std::ifstream file(data_path("highscores"));
    if (!file.is_open()) return;

    std::string key;
    int value = 0;
    while (std::getline(file, key)) {
        // A file written on Windows ends its lines with CR LF; the CR is not part of the path.
        if (!key.empty() && key.back() == '\r') key.pop_back();
        // Skips white space, newlines included, then reads a signed whole number; a record
        // without one is damaged and ends the reading, keeping what came before it.
        if (!(file >> value)) break;
        if (key == music_path) high_score = value;
        file.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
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
