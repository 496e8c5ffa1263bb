// display_window.h — the game's one window: title, outer size, flip, pending messages, close handler.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/graphic_context.h"
#include "platform/input_device.h"

class DisplayWindow {
public:
    enum class Showing { now, on_show };
    // width × height is the outer size, frame and title bar included; the window is centred,
    // not resizable. Throws PlatformError when no window can be made. Made to be shown on
    // show(), it stays off the screen until then, its renderer ready meanwhile.
    DisplayWindow(const std::string& title, int width, int height, Showing showing = Showing::now);
    ~DisplayWindow();
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // Puts a window made to be shown later on the screen; does nothing once it is there.
    void show();

    GraphicContext& get_gc();
    InputDevice& get_keyboard();
    InputDevice& get_mouse();

    // Shows the frame; interval 1 waits for the vertical retrace.
    void flip(int interval);
    // Handles pending window messages without waiting; the close handler fires from here. The
    // keyboard and the mouse are read afresh: what is held, and what was pressed since the last
    // call though let go already, which reads down until the next call.
    void process_messages();
    void set_close_handler(std::function<void()> handler);

    // What the window system was given, for checks and tests.
    std::string get_title() const;
    void get_client_size(int& width, int& height) const;
    void get_client_position(int& x, int& y) const;  // on the desktop
    bool is_resizable() const;
    // What draws into the window: SDL's name of its renderer ("software", "opengl", …).
    std::string get_renderer_name() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
