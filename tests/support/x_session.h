// x_session.h — for tests that drive the X server: run a command and read what it prints, and take
// turns with other tests that inject keys or move the pointer.
#pragma once
#include <string>

namespace x_session {

// The command's standard output with the trailing line break removed; its stderr is dropped.
std::string run(const std::string& command);

// Tests that inject keys and move the pointer share one X server; holding this keeps them from
// taking the focus from one another, also when they are run outside ctest.
class XInputLock {
public:
    XInputLock();
    ~XInputLock();
    XInputLock(const XInputLock&) = delete;
    XInputLock& operator=(const XInputLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace x_session
