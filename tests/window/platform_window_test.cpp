// The game window under a real X server: title, client area, drawing, and keyboard and mouse state
// read back from events injected with xdotool (XTEST), focus rules included.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/display_window.h"
#include "platform/image.h"
#include "platform/key_codes.h"
#include "platform/platform_setup.h"
#include "platform/sprite.h"
#include "support/x_session.h"

namespace {

using x_session::run;
using x_session::XInputLock;

// Processes messages until the condition holds, for at most two seconds.
bool settles(DisplayWindow& window, const std::function<bool()>& condition)
{
    for (int i = 0; i < 200; ++i) {
        window.process_messages();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The X window of that exact name, waiting up to five seconds for the server to know it.
std::string find_x_window(DisplayWindow& window, const std::string& name)
{
    window.process_messages();  // sends whatever is still queued for the server
    return run("timeout 5 xdotool search --sync --name '^" + name + "$' | head -n 1");
}

class Window : public ::testing::Test {
protected:
    static constexpr const char* title = "Quenvale - /music/test song.ogg";
    XInputLock lock;
    PlatformSetup setup;
    DisplayWindow window{title, 1024, 768};

    std::string x_window() { return find_x_window(window, title); }
    void focus()
    {
        const std::string id = x_window();
        ASSERT_FALSE(id.empty());
        run("xdotool windowfocus --sync " + id);
        ASSERT_TRUE(settles(window, [] { return true; }));
    }
};

TEST_F(Window, HasItsTitleAndAFixedClientArea)
{
    EXPECT_EQ(window.get_title(), title);
    const std::string id = x_window();
    ASSERT_FALSE(id.empty()) << "the X server knows no window of that name";
    EXPECT_EQ(run("xdotool getwindowname " + id), title);

    int w = 0, h = 0;
    window.get_client_size(w, h);
    // The outer size is 1024 × 768; without a window manager there is no frame to take off.
    EXPECT_LE(w, 1024);
    EXPECT_LE(h, 768);
    EXPECT_GT(w, 900);
    EXPECT_GT(h, 650);
    EXPECT_FALSE(window.is_resizable());
    EXPECT_EQ(window.get_gc().get_width(), w) << "drawing space maps 1:1 onto the client area";
    EXPECT_EQ(window.get_gc().get_height(), h);
}

TEST_F(Window, DrawsIntoTheClientArea)
{
    GraphicContext& gc = window.get_gc();
    gc.clear(Colour::ghost_white);
    draw::fill(gc, 10, 20, 30, 40, Colour::red);
    EXPECT_EQ(gc.read_pixel(10, 20), 0xFF0000FFu);
    EXPECT_EQ(gc.read_pixel(29, 39), 0xFF0000FFu);
    EXPECT_EQ(gc.read_pixel(30, 40), 0xF8F8FFFFu);
    window.flip(1);
    window.flip(0);
    window.process_messages();
}

TEST_F(Window, PicturesLandWhereTheyAreDrawn)
{
    GraphicContext& gc = window.get_gc();
    PixelBuffer stripes(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) stripes.set_rgba(x, y, x % 2 ? 0xFFFFFFFFu : 0x000000FFu);
    const Image image(stripes);
    gc.clear(Colour::red);
    image.draw(gc, 100, 50);
    image.draw(gc, Rectf{2, 0, 4, 8}, Rectf{200, 50, 202, 58});
    EXPECT_EQ(gc.read_pixel(100, 50), 0x000000FFu);
    EXPECT_EQ(gc.read_pixel(101, 57), 0xFFFFFFFFu);
    EXPECT_EQ(gc.read_pixel(107, 53), 0xFFFFFFFFu);
    EXPECT_EQ(gc.read_pixel(108, 53), 0xFF0000FFu);
    EXPECT_EQ(gc.read_pixel(200, 52), 0x000000FFu);
    EXPECT_EQ(gc.read_pixel(201, 52), 0xFFFFFFFFu);
    EXPECT_EQ(gc.read_pixel(202, 52), 0xFF0000FFu);
    // Faded and tinted like a sprite: colour × texel, blended by alpha.
    SpriteDescription description;
    description.add_frame(stripes);
    Sprite sprite(description);
    sprite.set_color(Colour{0, 0, 1, 0.5f});
    gc.clear(Colour::black);
    sprite.draw(gc, 300.0f, 50.0f);
    const std::uint32_t white_texel = gc.read_pixel(301, 52);
    EXPECT_NEAR(int(white_texel >> 8 & 0xFF), 127, 3);
    EXPECT_EQ(white_texel >> 24, 0u);

    // Turned a quarter clockwise about its top-left corner: the bar now hangs down and to the left.
    SpriteDescription bar_frame;
    PixelBuffer bar(40, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) bar.set_rgba(x, y, 0xFF0000FFu);
    bar_frame.add_frame(bar);
    Sprite turned(bar_frame);
    turned.set_angle(Angle::from_degrees(90));
    gc.clear(Colour::black);
    turned.draw(gc, 500.0f, 300.0f);
    EXPECT_EQ(gc.read_pixel(495, 320), 0xFF0000FFu);
    EXPECT_EQ(gc.read_pixel(520, 305), 0x000000FFu);
}

TEST_F(Window, KeyboardFollowsHeldKeysByPhysicalKey)
{
    focus();
    InputDevice& keyboard = window.get_keyboard();
    run("xdotool keydown Escape");
    EXPECT_TRUE(settles(window, [&] { return keyboard.get_keycode(key_code::escape); }));
    run("xdotool keydown 1 keydown space");
    EXPECT_TRUE(settles(
        window, [&] { return keyboard.get_keycode(key_code::digit_1) && keyboard.get_keycode(key_code::space); }));
    EXPECT_TRUE(keyboard.get_keycode(key_code::escape)) << "still held";
    run("xdotool keyup Escape keyup 1 keyup space");
    EXPECT_TRUE(settles(window, [&] {
        return !keyboard.get_keycode(key_code::escape) && !keyboard.get_keycode(key_code::digit_1) &&
               !keyboard.get_keycode(key_code::space);
    }));
    // The keypad's 1 is not the top row's.
    run("xdotool keydown KP_1");
    settles(window, [] { return false; });
    EXPECT_FALSE(keyboard.get_keycode(key_code::digit_1));
    run("xdotool keyup KP_1");
}

// A tap or a click over before the next frame: both its events arrive in one message pass. The
// press reads down after that pass all the same, and the release after the next.
TEST_F(Window, APressLetGoWithinAFrameReadsDownForThatFrame)
{
    focus();
    int cx = 0, cy = 0;
    window.get_client_position(cx, cy);
    InputDevice& mouse = window.get_mouse();
    run("xdotool mousemove " + std::to_string(cx + 50) + " " + std::to_string(cy + 60));
    ASSERT_TRUE(settles(window, [&] { return mouse.get_x() == 50 && mouse.get_y() == 60; }));
    const struct {
        const char* command;
        const InputDevice& device;
        int code;
    } taps[] = {
        {"xdotool key p", window.get_keyboard(), key_code::p},
        {"xdotool key space", window.get_keyboard(), key_code::space},
        {"xdotool click 1", mouse, key_code::mouse_left},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.command);
        run(tap.command);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // press and release both in
        window.process_messages();
        EXPECT_TRUE(tap.device.get_keycode(tap.code)) << "the press was lost";
        window.process_messages();
        EXPECT_FALSE(tap.device.get_keycode(tap.code)) << "still down in the next frame";
    }
}

TEST_F(Window, EveryKeyReadsUpWithoutFocus)
{
    focus();
    InputDevice& keyboard = window.get_keyboard();
    run("xdotool keydown Left");
    ASSERT_TRUE(settles(window, [&] { return keyboard.get_keycode(key_code::left); }));
    // Another window takes the focus while the key is still held.
    {
        DisplayWindow second("Quenvale - other", 200, 100);
        const std::string id = find_x_window(second, "Quenvale - other");
        ASSERT_FALSE(id.empty());
        run("xdotool windowfocus --sync " + id);
        EXPECT_TRUE(settles(window, [&] { return !keyboard.get_keycode(key_code::left); }));
        // A tap that went to the other window is not this one's, even once the focus is back.
        run("xdotool key p windowfocus --sync " + x_window());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        window.process_messages();
        EXPECT_FALSE(keyboard.get_keycode(key_code::p));
    }
    run("xdotool keyup Left");
}

TEST_F(Window, MouseIsReadLiveInClientPixels)
{
    int cx = 0, cy = 0;
    window.get_client_position(cx, cy);
    InputDevice& mouse = window.get_mouse();
    run("xdotool mousemove " + std::to_string(cx + 300) + " " + std::to_string(cy + 200));
    EXPECT_TRUE(settles(window, [&] { return mouse.get_x() == 300 && mouse.get_y() == 200; }))
        << mouse.get_x() << "," << mouse.get_y();
    run("xdotool mousemove " + std::to_string(cx + 1000) + " " + std::to_string(cy + 700));
    EXPECT_TRUE(settles(window, [&] { return mouse.get_x() == 1000 && mouse.get_y() == 700; }))
        << mouse.get_x() << "," << mouse.get_y();

    run("xdotool mousemove " + std::to_string(cx + 50) + " " + std::to_string(cy + 60) + " mousedown 1");
    EXPECT_TRUE(settles(window, [&] { return mouse.get_keycode(key_code::mouse_left); }));
    run("xdotool mouseup 1");
    EXPECT_TRUE(settles(window, [&] { return !mouse.get_keycode(key_code::mouse_left); }));
}

TEST_F(Window, CloseButtonCallsTheCloseHandler)
{
    const std::string closer = std::string(QUENVALE_BINARY_DIR) + "/tools/x_close_window/x_close_window";
    if (!std::filesystem::exists(closer)) GTEST_SKIP() << "build the x_close_window tool first";
    int closes = 0;
    window.set_close_handler([&] { ++closes; });
    window.process_messages();
    EXPECT_EQ(closes, 0);
    run(closer + " " + x_window());
    EXPECT_TRUE(settles(window, [&] { return closes > 0; }));
    EXPECT_EQ(closes, 1) << "one press, one call";
}

TEST_F(Window, ContextCopiesOutliveTheWindowSafely)
{
    GraphicContext kept;
    {
        DisplayWindow short_lived("Quenvale - brief", 300, 200);
        kept = short_lived.get_gc();
        kept.clear(Colour::red);
    }
    kept.clear(Colour::blue);
    draw::fill(kept, 0, 0, 10, 10, Colour::red);
    EXPECT_EQ(kept.read_pixel(0, 0), 0u);
}

}  // namespace

// The game makes its window while the song decodes; nobody may see it before it is shown.
TEST(WindowShownLater, StaysOffTheScreenUntilShownAndDrawsMeanwhile)
{
    XInputLock lock;
    PlatformSetup setup;
    const std::string name = "Quenvale - shown later";
    DisplayWindow window(name, 1024, 768, DisplayWindow::Showing::on_show);
    const auto visible = [&] {
        window.process_messages();
        return !run("xdotool search --onlyvisible --name '^" + name + "$' | head -n 1").empty();
    };
    EXPECT_FALSE(visible()) << "on the screen before show()";
    GraphicContext& gc = window.get_gc();
    gc.clear(Colour::red);
    EXPECT_EQ(gc.read_pixel(5, 5), 0xFF0000FFu) << "the renderer works while the window waits";
    window.show();
    EXPECT_TRUE(settles(window, visible)) << "not on the screen after show()";
    window.show();  // a second show changes nothing
    EXPECT_FALSE(find_x_window(window, name).empty());
}
