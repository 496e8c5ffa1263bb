// x_session.cpp — commands against the X server, and the lock that lets one test at a time drive it.
#include "x_session.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace x_session {

std::string run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

XInputLock::XInputLock()
{
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    for (char& c : display)
        if (c == '/' || c == ':') c = '_';
    // In the build tree, where the end-to-end scripts take the same lock: nothing is left outside it.
    fd_ = ::open((std::string(QUENVALE_BINARY_DIR) + "/tests/x-input" + display + ".lock").c_str(),
                 O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
}

XInputLock::~XInputLock()
{
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace x_session
