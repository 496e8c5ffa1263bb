// The open-file dialog under a real X server: its title, cancel giving an empty path, a typed
// path accepted, the working directory unchanged and the dialog gone once it returns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/file_dialog.h"
#include "support/x_session.h"

namespace {

namespace fs = std::filesystem;

using x_session::run;
using x_session::XInputLock;

std::string dialog_window(const std::string& title, int wait_seconds)
{
    return run("timeout " + std::to_string(wait_seconds) + " xdotool search --sync --onlyvisible --name '^" + title +
               "$' | head -n 1");
}

// Plays the user: waits for the dialog, gives it the focus and runs each xdotool command in turn.
// Should the dialog still be up a while later, it presses Escape until it goes, so that a failing
// test fails instead of hanging.
std::future<bool> answer_dialog(const std::string& title, std::vector<std::string> commands)
{
    return std::async(std::launch::async, [title, commands] {
        const std::string id = dialog_window(title, 20);
        if (id.empty()) return false;
        run("xdotool windowfocus --sync " + id + " sleep 0.5");
        for (const std::string& command : commands) run("xdotool " + command);
        for (int i = 0; i < 10 && !dialog_window(title, 1).empty(); ++i) run("sleep 1");
        for (int i = 0; i < 5 && !dialog_window(title, 1).empty(); ++i)
            run("xdotool windowfocus --sync " + id + " key Escape sleep 0.5");
        return true;
    });
}

TEST(FileDialog, CancelGivesAnEmptyPathAndLeavesNoWindow)
{
    XInputLock lock;
    const std::string title = "Quenvale - Open music file";
    const fs::path before = fs::current_path();
    auto user = answer_dialog(title, {"key Escape"});
    const std::string path = show_open_file_dialog(title);
    ASSERT_TRUE(user.get()) << "no dialog titled \"" << title << "\" appeared";
    EXPECT_EQ(path, "");
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(dialog_window(title, 1), "") << "the dialog is still on the screen";
}

TEST(FileDialog, ReturnsTheChosenExistingFile)
{
    XInputLock lock;
    const fs::path dir = fs::temp_directory_path() / ("quenvale_dialog_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct RemovedAtTheEnd {  // however the test ends
        const fs::path& dir;
        ~RemovedAtTheEnd()
        {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } removal{dir};
    const fs::path song = dir / "song.wav";
    std::ofstream(song) << "RIFF";
    const fs::path before = fs::current_path();

    const std::string title = "Quenvale - pick a song";
    // Ctrl+L opens the chooser's location field.
    auto user = answer_dialog(
        title, {"key ctrl+l sleep 0.5", "type --delay 30 '" + song.string() + "'", "sleep 0.5 key Return"});
    const std::string path = show_open_file_dialog(title);
    ASSERT_TRUE(user.get());
    EXPECT_EQ(path, song.string());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(dialog_window(title, 1), "");
}

}  // namespace
