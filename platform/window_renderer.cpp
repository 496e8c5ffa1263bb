// window_renderer.cpp — where OpenGL is Mesa's own rasteriser, every picture the game draws passes
// through a general 3-D pipeline on the processor, several times the work of SDL's software blits.
// The choice is made without loading OpenGL where the X server shows that it can only be software,
// and otherwise from the accelerated renderer's own OpenGL, asked once it is made.
#include "platform/window_renderer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned gl_renderer = 0x1F01;  // GL_RENDERER, for glGetString

bool variable_set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

bool x_server_has(Display* display, const char* extension)
{
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(display, extension, &opcode, &event, &error) != 0;
}

// Whether OpenGL in this process could only be drawn by the processor, told without loading it.
// Mesa reaches a graphics card through the X server's direct rendering (DRI3 or DRI2) and, without
// it, rasterises in software. So the answer is yes only where the server offers neither, no GLX of
// a card maker's own serves it (NV-GLX), and nothing leads OpenGL past the server to a card: WSL's
// GPU device, a Mesa driver or indirect rendering chosen in the environment, or a preloaded GL
// interposer such as VirtualGL's. Anywhere else the accelerated renderer's own OpenGL is asked.
bool only_software_opengl(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (x_server_has(info.info.x11.display, extension)) return false;
    for (const char* variable :
         {"GALLIUM_DRIVER", "MESA_LOADER_DRIVER_OVERRIDE", "LIBGL_ALWAYS_INDIRECT", "LD_PRELOAD"})
        if (variable_set(variable)) return false;
    struct stat device;
    return ::stat("/dev/dxg", &device) != 0;
}

// The GL_RENDERER of an OpenGL renderer, read on its own context, which is current once it is made;
// empty for a renderer of another kind.
std::string opengl_name_of(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return "";
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get_string ? get_string(gl_renderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* software_renderer(SDL_Window* window)
{
    // Each frame straight to the window (shared memory under X11): by default SDL would hand it to
    // an OpenGL texture, through the very rasteriser that this renderer stands in for. A value of
    // the user's own in the environment wins over this one.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool is_software_rasteriser(const std::string& gl_renderer_name)
{
    std::string name = gl_renderer_name;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer",
                                 "swiftshader", "basic render driver", "gdi generic"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

SDL_Renderer* make_window_renderer(SDL_Window* window)
{
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool chosen_by_user = asked && *asked;
    if (!chosen_by_user && only_software_opengl(window)) return software_renderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && !chosen_by_user && is_software_rasteriser(opengl_name_of(renderer))) {
        SDL_DestroyRenderer(renderer);
        renderer = software_renderer(window);
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}
