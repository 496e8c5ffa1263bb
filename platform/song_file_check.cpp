// song_file_check.cpp — looks at a song's path with stat before anything opens it: opening a named
// pipe waits for a writer for ever, and a device is no song either.
#include "platform/song_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/platform_error.h"

namespace {

// The system's own words for an error number; safe on any thread, unlike strerror.
std::string system_text(int error_number) { return std::generic_category().message(error_number); }

// What stands at a path that is there but is not a regular file.
std::string not_a_regular_file(mode_t mode)
{
    if (S_ISDIR(mode)) return "it is a directory";
    const char* kind = S_ISFIFO(mode)   ? "a named pipe (FIFO)"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                                        : nullptr;
    return kind ? std::string("it is ") + kind + ", not a regular file" : "it is not a regular file";
}

}  // namespace

std::string song_error(const std::string& path, const std::string& why)
{
    return "cannot read song '" + path + "': " + why;
}

std::string unreachable_reason(int error_number)
{
    switch (error_number) {
    case ENOENT: return "no such file";
    // stat asks nothing of the file itself, only leave to search every folder on the way to it.
    case EACCES: return "a folder on its path may not be searched (" + system_text(error_number) + ")";
    default: return "cannot reach it (" + system_text(error_number) + ")";
    }
}

std::string song_file_problem(const std::string& path)
{
    if (path.empty()) return "no file was named";
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return unreachable_reason(errno);
    if (!S_ISREG(status.st_mode)) return not_a_regular_file(status.st_mode);
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return "cannot open it (" + system_text(errno) + ")";
    char first = 0;
    const ssize_t got = ::read(file, &first, 1);
    const int read_error = errno;
    ::close(file);
    if (got < 0) return "cannot read it (" + system_text(read_error) + ")";
    if (got == 0) return "the file is empty";
    return {};
}

void check_song_file(const std::string& path)
{
    const std::string problem = song_file_problem(path);
    if (!problem.empty()) throw PlatformError(song_error(path, problem));
}
