// display_window.cpp — the game's window on SDL: sized by its outer frame (which under X11 it asks the
// window manager for), drawn through a renderer, with keyboard and mouse state copied out once per
// message pass, presses since the last pass included.
#include "platform/display_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "platform/graphic_context_impl.h"
#include "platform/key_codes.h"
#include "platform/platform_error.h"
#include "platform/video_service.h"
#include "platform/window_renderer.h"

namespace {

// The frame the window manager puts around the client area, as SDL knows it; all 0 until the
// manager has said.
struct Frame {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool known() const { return top || left || bottom || right; }
};

Frame frame_of(SDL_Window* window)
{
    Frame f;
    if (SDL_GetWindowBordersSize(window, &f.top, &f.left, &f.bottom, &f.right) != 0) f = Frame{};
    return f;
}

// Lets the window manager's answer arrive: SDL reads the frame off the window as its events come in.
Frame await_frame(SDL_Window* window, Uint32 deadline)
{
    Frame f = frame_of(window);
    while (!f.known() && !SDL_TICKS_PASSED(SDL_GetTicks(), deadline)) {
        SDL_Delay(5);
        SDL_PumpEvents();
        f = frame_of(window);
    }
    return f;
}

// The window as the X server knows it, when SDL runs on X11.
struct XHandle {
    Display* display = nullptr;
    Window window = None;
};

XHandle x_handle(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The window a property of type WINDOW names, or None; a window gone meanwhile is None too.
Window window_property(Display* display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return named;
}

// A running window manager keeps a window of its own named on the root, which names itself; one
// that has quit may leave the root's property behind, naming a window that is gone.
bool window_manager_runs(Display* display)
{
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(ignore_x_error);
    const Window manager = window_property(display, DefaultRootWindow(display), check);
    const bool runs = manager != None && window_property(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return runs;
}

// Asks the window manager for the frame this window will get, so that its answer can come
// before the window is shown.
void request_frame(const XHandle& x)
{
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = x.window;
    request.xclient.message_type = XInternAtom(x.display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(x.display, DefaultRootWindow(x.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(x.display);
}

// Sizes the client area so that with the frame around it the window measures width × height, and
// puts the frame's corner where the whole stands centred on the primary screen. The corner goes to
// X directly: that is where a window manager puts the frame of a window moved to a spot (before
// it is shown or after), while SDL's own idea of the position is thrown off for a while by a frame
// learnt before the window shows.
void place(SDL_Window* window, const XHandle& x, int width, int height, const Frame& frame)
{
    const int client_w = std::max(1, width - frame.left - frame.right);
    const int client_h = std::max(1, height - frame.top - frame.bottom);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (client_w != w || client_h != h) SDL_SetWindowSize(window, client_w, client_h);
    SDL_Rect screen{0, 0, 0, 0};
    if (SDL_GetDisplayBounds(0, &screen) != 0) return;
    XMoveWindow(x.display, x.window, screen.x + (screen.w - width) / 2, screen.y + (screen.h - height) / 2);
    XFlush(x.display);
}

}  // namespace

struct DisplayWindow::Impl {
    SDL_Window* window = nullptr;
    GraphicContext gc;
    InputDevice keyboard;
    InputDevice mouse;
    std::function<void()> close_handler;
    int vsync = -1;  // unknown until the first flip
    int outer_width = 0, outer_height = 0;
    bool shown = false;
    // Presses among the events since the last read. A key or the button pressed and let go again
    // between two frames (a quick tap, a click from a remote desktop or a touchpad) is up by the
    // time the state is read; it reads down for that one frame all the same, and up in the next.
    std::vector<SDL_Scancode> keys_pressed;
    bool left_pressed = false;

    void note_press(const SDL_Event& event)
    {
        const Uint32 id = SDL_GetWindowID(window);
        if (event.type == SDL_KEYDOWN && event.key.windowID == id && !event.key.repeat)
            keys_pressed.push_back(event.key.keysym.scancode);
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.windowID == id && event.button.button == SDL_BUTTON_LEFT)
            left_pressed = true;
    }

    void read_input()
    {
        keyboard.release_all_keys();
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) {
            int count = 0;
            const Uint8* state = SDL_GetKeyboardState(&count);
            for (int code = 0; code < count; ++code)
                if (state[code]) keyboard.set_key(code, true);
            for (const SDL_Scancode code : keys_pressed) keyboard.set_key(code, true);
        }
        keys_pressed.clear();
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
        mouse.set_key(key_code::mouse_left, (buttons & SDL_BUTTON_LMASK) != 0 || left_pressed);
        left_pressed = false;
    }
};

DisplayWindow::DisplayWindow(const std::string& title, int width, int height, Showing showing)
    : impl_(std::make_unique<Impl>())
{
    video_service::acquire();

    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_HIDDEN);
    if (!window) {
        const std::string reason = SDL_GetError();
        video_service::release();
        throw PlatformError("cannot open the window: " + reason);
    }
    impl_->window = window;

    // Made before the window is placed: a renderer may make SDL build the window anew, where SDL
    // believes it to be, and until the window shows SDL is wrong about that.
    SDL_Renderer* renderer = make_window_renderer(window);
    if (!renderer) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window);
        video_service::release();
        throw PlatformError("cannot draw into the window: " + reason);
    }
    impl_->gc = GraphicContext(std::make_shared<GraphicContext::Impl>(renderer, nullptr));
    impl_->outer_width = width;
    impl_->outer_height = height;
    if (showing == Showing::now) show();
}

void DisplayWindow::show()
{
    if (impl_->shown) return;
    impl_->shown = true;
    SDL_Window* const window = impl_->window;
    const int width = impl_->outer_width, height = impl_->outer_height;

    // The size given is the outer size: once the window manager has told its frame, the client area
    // shrinks by it and the whole is centred on the primary screen. Managers that answer the
    // request do so before the window shows, and it is mapped in its place; others frame it once it
    // is mapped, and it moves there. The answer takes a moment: wait for it, but not for ever.
    // Without a window manager there is no frame, and the window opens centred at once.
    const XHandle x = x_handle(window);
    if (x.display && window_manager_runs(x.display)) {
        const Uint32 deadline = SDL_GetTicks() + 1000;
        request_frame(x);
        Frame frame = await_frame(window, SDL_GetTicks() + 300);
        if (frame.known()) place(window, x, width, height, frame);
        SDL_ShowWindow(window);
        if (!frame.known()) {
            frame = await_frame(window, deadline);
            if (frame.known()) place(window, x, width, height, frame);
        }
    } else {
        SDL_ShowWindow(window);
    }
    impl_->gc.clear(Colour::black);
    SDL_PumpEvents();
    impl_->read_input();
}

DisplayWindow::~DisplayWindow()
{
    // Copies of the context may outlive the window; they then draw nothing.
    if (impl_->gc.impl()) impl_->gc.impl()->release();
    SDL_DestroyWindow(impl_->window);
    video_service::release();
}

GraphicContext& DisplayWindow::get_gc() { return impl_->gc; }
InputDevice& DisplayWindow::get_keyboard() { return impl_->keyboard; }
InputDevice& DisplayWindow::get_mouse() { return impl_->mouse; }

void DisplayWindow::flip(int interval)
{
    SDL_Renderer* renderer = impl_->gc.impl() ? impl_->gc.impl()->renderer : nullptr;
    if (!renderer) return;
    const int vsync = interval > 0 ? 1 : 0;
    if (vsync != impl_->vsync) {
        SDL_RenderSetVSync(renderer, vsync);
        impl_->vsync = vsync;
    }
    SDL_RenderPresent(renderer);
}

void DisplayWindow::process_messages()
{
    bool close_asked = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        impl_->note_press(event);
        if (event.type == SDL_QUIT) close_asked = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) close_asked = true;
    }
    impl_->read_input();
    if (close_asked && impl_->close_handler) impl_->close_handler();
}

void DisplayWindow::set_close_handler(std::function<void()> handler) { impl_->close_handler = std::move(handler); }

std::string DisplayWindow::get_title() const { return SDL_GetWindowTitle(impl_->window); }

void DisplayWindow::get_client_size(int& width, int& height) const
{
    SDL_GetWindowSize(impl_->window, &width, &height);
}

void DisplayWindow::get_client_position(int& x, int& y) const { SDL_GetWindowPosition(impl_->window, &x, &y); }

bool DisplayWindow::is_resizable() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_RESIZABLE) != 0; }

std::string DisplayWindow::get_renderer_name() const
{
    SDL_RendererInfo info{};
    SDL_Renderer* renderer = impl_->gc.impl() ? impl_->gc.impl()->renderer : nullptr;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
    return info.name;
}
