// The game window under a real window manager: openbox on an X server of this test's own, so that
// its frames touch no other test. The size the game asks for is the outer size, frame included,
// and the whole frame stands at the centre of the screen.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display_window.h"
#include "platform/platform_setup.h"
#include "support/x_session.h"

namespace {

namespace fs = std::filesystem;
using x_session::run;

constexpr int screen_width = 1280, screen_height = 1024;

// Starts a program in the background with extra environment; returns its process id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int keep_fd = -1)
{
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    for (const std::string& assignment : environment) ::putenv(const_cast<char*>(assignment.c_str()));
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd) ::close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

void stop(pid_t& pid)
{
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// An X server of its own with openbox managing it; DISPLAY names it for the rest of the process.
class OpenboxDesktop : public ::testing::Environment {
public:
    void SetUp() override
    {
        home_ = fs::temp_directory_path() / ("quenvale_openbox_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        // The server picks a free display and names it on the pipe.
        int pipe_fds[2];
        ASSERT_EQ(::pipe(pipe_fds), 0);
        const std::string size = std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
        server_ = spawn({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0", size, "-nolisten", "tcp"},
                        {}, pipe_fds[1]);
        ::close(pipe_fds[1]);
        std::string number;
        char c;
        while (::read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(pipe_fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);

        // openbox keeps its settings and cache in the test's own folder.
        const std::string h = home_.string();
        wm_ = spawn({"openbox", "--sm-disable"}, {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/config",
                                                  "XDG_CACHE_HOME=" + h + "/cache", "XDG_DATA_HOME=" + h + "/data"});
        for (int i = 0; i < 100 && !manager_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(manager_running()) << "openbox did not take over " << display_
                                       << " (scripts/install-deps.sh --test installs it)";
    }
    void TearDown() override
    {
        stop(wm_);
        stop(server_);
        fs::remove_all(home_);
    }

private:
    static bool manager_running()
    {
        return run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id #") != std::string::npos;
    }
    fs::path home_;
    std::string display_;
    pid_t server_ = -1, wm_ = -1;
};

[[maybe_unused]] const auto* const desktop = ::testing::AddGlobalTestEnvironment(new OpenboxDesktop);

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

int field(const std::string& xwininfo, const std::string& name)
{
    const std::size_t at = xwininfo.find(name);
    return at == std::string::npos ? -1 : std::atoi(xwininfo.c_str() + at + name.size());
}

// The window manager's frame around the client window: the ancestor that is a child of the root.
Geometry frame_of(const std::string& client)
{
    std::string window = client;
    for (int depth = 0; depth < 10; ++depth) {
        const std::string tree = run("xwininfo -tree -id " + window);
        const std::size_t root_at = tree.find("Root window id: "), parent_at = tree.find("Parent window id: ");
        if (root_at == std::string::npos || parent_at == std::string::npos) break;
        std::istringstream root(tree.substr(root_at + 16)), parent(tree.substr(parent_at + 18));
        std::string root_id, parent_id;
        root >> root_id;
        parent >> parent_id;
        if (parent_id == root_id) break;
        window = parent_id;
    }
    const std::string info = run("xwininfo -id " + window);
    const int border = field(info, "Border width: ");
    return {field(info, "Absolute upper-left X: "), field(info, "Absolute upper-left Y: "),
            field(info, "Width: ") + 2 * border, field(info, "Height: ") + 2 * border};
}

TEST(WindowManager, TheOuterFrameHasTheGivenSizeAndStandsAtTheCentre)
{
    PlatformSetup setup;
    const struct {
        int width, height;
    } sizes[] = {{1024, 768}, {640, 480}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::string title = "Quenvale - framed " + std::to_string(size.width);
        DisplayWindow window(title, size.width, size.height);
        window.process_messages();
        const std::string id = run("timeout 5 xdotool search --sync --name '^" + title + "$' | head -n 1");
        ASSERT_FALSE(id.empty());

        const int x = (screen_width - size.width) / 2, y = (screen_height - size.height) / 2;
        auto in_place = [&](const Geometry& g) {
            return std::abs(g.width - size.width) <= 1 && std::abs(g.height - size.height) <= 1 &&
                   std::abs(g.x - x) <= 2 && std::abs(g.y - y) <= 2;
        };
        // The window manager acts on what it was asked a moment later; give it that moment.
        Geometry frame = frame_of(id);
        for (int i = 0; i < 40 && !in_place(frame); ++i) {
            window.process_messages();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            frame = frame_of(id);
        }
        EXPECT_TRUE(in_place(frame)) << "frame " << frame.width << " x " << frame.height << " at " << frame.x << ","
                                     << frame.y << "; expected at " << x << "," << y;

        int w = 0, h = 0;
        window.get_client_size(w, h);
        EXPECT_LT(w, frame.width) << "the client area is smaller by the frame";
        EXPECT_LT(h, frame.height);
        EXPECT_EQ(window.get_gc().get_width(), w);
        EXPECT_EQ(window.get_gc().get_height(), h);
    }
}

}  // namespace
