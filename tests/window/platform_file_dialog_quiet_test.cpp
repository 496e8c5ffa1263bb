// The open-file dialog without a session bus: it keeps the terminal quiet, and a settings backend
// the user chose stays chosen. GTK starts once per process, so each case shows the dialog in a
// child process of its own while this one cancels it like the user.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/file_dialog.h"
#include "support/x_session.h"

namespace {

namespace fs = std::filesystem;
using x_session::run;
using x_session::XInputLock;

const std::string title = "Quenvale - quiet dialog";

std::string read_text(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    std::string stderr_text;
    std::string backend;  // GSETTINGS_BACKEND once the dialog was shown, "(unset)" when it was not set
    bool closed = false;  // the dialog appeared, was cancelled and the child ended well
};

// Shows the dialog in a child with GSETTINGS_BACKEND set to `backend` and the session bus named by
// `bus_address` (each unset when absent, and no bus at its usual place), and cancels it.
Outcome cancelled_dialog(const std::optional<std::string>& backend, const std::optional<std::string>& bus_address)
{
    const fs::path dir = fs::temp_directory_path() / ("quenvale_quiet_dialog_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "runtime");
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::unsetenv("GSETTINGS_BACKEND");
        if (bus_address) ::setenv("DBUS_SESSION_BUS_ADDRESS", bus_address->c_str(), 1);
        if (backend) ::setenv("GSETTINGS_BACKEND", backend->c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);  // no bus at its usual place
        std::FILE* err = std::freopen((dir / "stderr").c_str(), "w", stderr);
        const std::string path = show_open_file_dialog(title);
        if (err) std::fflush(err);
        const char* now = std::getenv("GSETTINGS_BACKEND");
        std::ofstream(dir / "backend") << (now ? now : "(unset)");
        ::_exit(path.empty() ? 0 : 3);
    }
    Outcome outcome;
    const std::string id = run("timeout 20 xdotool search --sync --onlyvisible --name '^" + title + "$' | head -n 1");
    int status = -1;
    for (int i = 0; i < 20 && ::waitpid(child, &status, WNOHANG) == 0; ++i)
        run("xdotool windowfocus --sync " + id + " sleep 0.3 key Escape sleep 0.5");
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    outcome.closed = !id.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    outcome.stderr_text = read_text(dir / "stderr");
    outcome.backend = read_text(dir / "backend");
    fs::remove_all(dir);
    return outcome;
}

TEST(FileDialogWithoutASessionBus, SaysNothingOnTheTerminal)
{
    XInputLock lock;
    const Outcome outcome = cancelled_dialog(std::nullopt, std::nullopt);
    ASSERT_TRUE(outcome.closed) << outcome.stderr_text;
    EXPECT_EQ(outcome.stderr_text, "");
}

TEST(FileDialogWithoutASessionBus, KeepsTheUsersOwnSettingsChoice)
{
    XInputLock lock;
    // Also where a bus is named, which the game takes at its word.
    const struct {
        std::optional<std::string> backend, bus, expected;
    } cases[] = {
        {std::string("keyfile"), std::nullopt, std::string("keyfile")},
        {std::nullopt, std::string("unix:path=/nonexistent/quenvale-bus"), std::string("(unset)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.backend.value_or("no backend") + ", " + c.bus.value_or("no bus"));
        const Outcome outcome = cancelled_dialog(c.backend, c.bus);
        ASSERT_TRUE(outcome.closed) << outcome.stderr_text;
        EXPECT_EQ(outcome.backend, c.expected);
    }
}

}  // namespace
