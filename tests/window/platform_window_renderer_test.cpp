// Which renderer the window draws with. Where OpenGL would be a rasteriser on the processor, as under
// Xvfb (Mesa's llvmpipe), it is SDL's software renderer: told without loading OpenGL where the X
// server offers no direct rendering, and from the accelerated renderer's own OpenGL where something
// might lead past the server to a graphics card. A renderer named in SDL_RENDER_DRIVER is used as named.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/display_window.h"
#include "platform/platform_setup.h"
#include "platform/window_renderer.h"
#include "support/x_session.h"

namespace {

using x_session::run;
using x_session::XInputLock;

// An environment variable set for the length of a test, as the user would have set it.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name)
    {
        if (const char* before = std::getenv(name)) before_ = before;
        ::setenv(name, value, 1);
    }
    ~Variable()
    {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

// Whether any OpenGL library has been loaded into this process.
bool opengl_loaded()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* library : {"libGL.so", "libGLX", "libEGL", "_dri.so"})
            if (line.find(library) != std::string::npos) return true;
    return false;
}

bool server_renders_directly() { return !run("xdpyinfo -queryExtensions | grep -E '^ +DRI[23] '").empty(); }

// Draws in the window and reads the pixels back: whichever renderer it is, it blends as the game needs.
void expect_drawing_works(DisplayWindow& window)
{
    GraphicContext& gc = window.get_gc();
    gc.clear(Colour::red);
    gc.fill_rect(10, 10, 20, 20, Colour{0, 0, 1, 0.5f});
    EXPECT_EQ(gc.read_pixel(5, 5), 0xFF0000FFu);
    const std::uint32_t half = gc.read_pixel(15, 15);  // half blue over red
    EXPECT_NEAR(double(half >> 24), 127.5, 1) << std::hex << half;
    EXPECT_EQ((half >> 16) & 0xFF, 0u) << std::hex << half;
    EXPECT_NEAR(double((half >> 8) & 0xFF), 127.5, 1) << std::hex << half;
}

}  // namespace

TEST(SoftwareRasteriser, IsToldByTheOpenGLRendererString)
{
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"GDI Generic", true},
        {"Google SwiftShader", true},
        {"Apple Software Renderer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"D3D12 (NVIDIA GeForce RTX 3060)", false},
        {"virgl", false},
        {"", false},
    };
    for (const auto& [name, software] : cases) EXPECT_EQ(is_software_rasteriser(name), software) << name;
}

// In this order: once loaded, OpenGL stays in the process.
TEST(WindowRenderer, IsSoftwareWhereOpenGLWouldBeAndAsNamedWhereTheUserNamesOne)
{
    struct Case {
        const char* variable;  // set as the user would, or none
        const char* value;
        const char* renderer;
        bool opengl_loaded;
        const char* why;
    };
    const Case cases[] = {
        {nullptr, nullptr, "software", false, "the X server offers no direct rendering: OpenGL is never loaded"},
        {"GALLIUM_DRIVER", "llvmpipe", "software", true,
         "with a Mesa driver chosen the renderer's own OpenGL is asked, and it names llvmpipe"},
        {"SDL_RENDER_DRIVER", "opengl", "opengl", true, "the user's choice wins"},
    };
    XInputLock lock;
    const bool direct = server_renders_directly();
    for (const Case& c : cases) {
        if (!c.variable && direct) continue;  // only a server without direct rendering shows it
        std::optional<Variable> chosen;
        if (c.variable) chosen.emplace(c.variable, c.value);
        PlatformSetup setup;
        DisplayWindow window(std::string("renderer: ") + c.why, 640, 480);
        EXPECT_EQ(window.get_renderer_name(), c.renderer) << c.why;
        EXPECT_EQ(opengl_loaded(), c.opengl_loaded) << c.why;
        expect_drawing_works(window);
    }
}
