// window_renderer.h — the renderer a window draws through: the machine's accelerated one, unless its
// OpenGL is itself a rasteriser running on the processor (a machine without a graphics card: a VM, a
// container, a remote desktop), where SDL's own software renderer draws the same for far less.
// Seen only inside the platform layer.
#pragma once
#include <string>

struct SDL_Renderer;
struct SDL_Window;

// Makes the window's renderer; null, with SDL's error set, when none can be made. A renderer named
// in SDL_RENDER_DRIVER is made as asked.
SDL_Renderer* make_window_renderer(SDL_Window* window);

// Whether an OpenGL renderer string (what GL_RENDERER gives) names a rasteriser that runs on the
// processor, such as Mesa's llvmpipe, softpipe or swrast.
bool is_software_rasteriser(const std::string& gl_renderer);
