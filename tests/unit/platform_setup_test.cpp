// Without a display the platform and the dialog fail with a clear error instead of running unseen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/display_window.h"
#include "platform/file_dialog.h"
#include "platform/platform_error.h"
#include "platform/platform_setup.h"

namespace {

TEST(PlatformSetup, NoDisplayIsAClearError)
{
    // This runs twice: once with no DISPLAY at all and once with a display number given.
    // WAYLAND_DISPLAY and SDL_VIDEODRIVER are cleared on each pass so that no other route to a
    // screen remains. The environment changes last for the rest of the process.
    for (const char* display : {"", ":4321"}) {
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        if (*display)
            ::setenv("DISPLAY", display, 1);
        else
            ::unsetenv("DISPLAY");
        try {
            PlatformSetup setup;
            FAIL() << "set-up succeeded without a display (DISPLAY=" << display << ")";
        } catch (const PlatformError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot reach the display"), std::string::npos) << e.what();
        }
        // A window on its own, without a PlatformSetup, must fail the same way.
        EXPECT_THROW(DisplayWindow("Quenvale - x", 1024, 768), PlatformError) << display;
    }
}

TEST(FileDialog, NoDisplayIsAClearError)
{
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // With both display variables gone, the dialog must throw a PlatformError whose message names
    // the open-file dialog.
    try {
        show_open_file_dialog("Quenvale - Open music file");
        FAIL() << "a dialog without a display";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("open-file dialog"), std::string::npos) << e.what();
    }
}

}  // namespace
