// display_window.cpp — the game's window on SDL: sized by its outer frame, drawn through a renderer,
// with keyboard and mouse state copied out once per message pass.
#include "platform/display_window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/graphic_context_impl.h"
#include "platform/key_codes.h"
#include "platform/platform_error.h"
#include "platform/video_service.h"

struct DisplayWindow::Impl {
    SDL_Window* window = nullptr;
    GraphicContext gc;
    InputDevice keyboard;
    InputDevice mouse;
    std::function<void()> close_handler;
    int vsync = -1;  // unknown until the first flip

    void read_input() {
        keyboard.release_all_keys();
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) {
            int count = 0;
            const Uint8* state = SDL_GetKeyboardState(&count);
            for (int code = 0; code < count; ++code)
                if (state[code]) keyboard.set_key(code, true);
        }
        // Over the window the pointer comes from its motion events; elsewhere from the desktop,
        // so it keeps moving (and may go negative or past the edges) outside the window. SDL
        // refreshes the desktop position on raw pointer motion, which some servers only send for
        // real devices, hence the events while they are at hand.
        int gx = 0, gy = 0, wx = 0, wy = 0;
        const Uint32 buttons = SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(window, &wx, &wy);
        int x = gx - wx, y = gy - wy;
        if (SDL_GetMouseFocus() == window) SDL_GetMouseState(&x, &y);
        mouse.set_position(x, y);
        mouse.set_key(key_code::mouse_left, (buttons & SDL_BUTTON_LMASK) != 0);
    }
};

DisplayWindow::DisplayWindow(const std::string& title, int width, int height) : impl_(std::make_unique<Impl>()) {
    video_service::acquire();

    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN);
    if (!window) {
        const std::string reason = SDL_GetError();
        video_service::release();
        throw PlatformError("cannot open the window: " + reason);
    }
    impl_->window = window;

    // The size given is the outer size: once the window system reports its frame, the client area
    // shrinks by it and the whole is centred on the primary screen.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    const int client_w = std::max(1, width - left - right), client_h = std::max(1, height - top - bottom);
    if (client_w != width || client_h != height) SDL_SetWindowSize(window, client_w, client_h);
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) == 0)
        SDL_SetWindowPosition(window, screen.x + (screen.w - width) / 2 + left, screen.y + (screen.h - height) / 2 + top);

    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        video_service::release();
        throw PlatformError("cannot draw into the window: " + reason);
    }
    impl_->gc = GraphicContext(std::make_shared<GraphicContext::Impl>(renderer, nullptr));
    impl_->gc.clear(Colour::black);
    SDL_PumpEvents();
    impl_->read_input();
}

DisplayWindow::~DisplayWindow() {
    // Copies of the context may outlive the window; they then draw nothing.
    if (impl_->gc.impl()) impl_->gc.impl()->release();
    SDL_DestroyWindow(impl_->window);
    video_service::release();
}

GraphicContext& DisplayWindow::get_gc() { return impl_->gc; }
InputDevice& DisplayWindow::get_keyboard() { return impl_->keyboard; }
InputDevice& DisplayWindow::get_mouse() { return impl_->mouse; }

void DisplayWindow::flip(int interval) {
    SDL_Renderer* renderer = impl_->gc.impl() ? impl_->gc.impl()->renderer : nullptr;
    if (!renderer) return;
    const int vsync = interval > 0 ? 1 : 0;
    if (vsync != impl_->vsync) {
        SDL_RenderSetVSync(renderer, vsync);
        impl_->vsync = vsync;
    }
    SDL_RenderPresent(renderer);
}

void DisplayWindow::process_messages() {
    bool close_asked = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) close_asked = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) close_asked = true;
    }
    impl_->read_input();
    if (close_asked && impl_->close_handler) impl_->close_handler();
}

void DisplayWindow::set_close_handler(std::function<void()> handler) { impl_->close_handler = std::move(handler); }

std::string DisplayWindow::get_title() const { return SDL_GetWindowTitle(impl_->window); }

void DisplayWindow::get_client_size(int& width, int& height) const {
    SDL_GetWindowSize(impl_->window, &width, &height);
}

void DisplayWindow::get_client_position(int& x, int& y) const { SDL_GetWindowPosition(impl_->window, &x, &y); }

bool DisplayWindow::is_resizable() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_RESIZABLE) != 0; }
