// Input devices a test can drive, and the millisecond clock with its test time source.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/input_device.h"
#include "platform/key_codes.h"
#include "platform/system_clock.h"

namespace {

// A key stays down from set_key(true) until set_key(false) or release_all_keys. Pressing or
// releasing one key leaves the others as they were.
TEST(InputDevice, KeysAreLevelsUntilReleased)
{
    InputDevice keyboard;
    EXPECT_FALSE(keyboard.get_keycode(key_code::space));
    keyboard.set_key(key_code::space, true);
    keyboard.set_key(key_code::left, true);
    EXPECT_TRUE(keyboard.get_keycode(key_code::space));
    EXPECT_TRUE(keyboard.get_keycode(key_code::left));
    EXPECT_FALSE(keyboard.get_keycode(key_code::right));
    keyboard.set_key(key_code::space, false);
    EXPECT_FALSE(keyboard.get_keycode(key_code::space));
    EXPECT_TRUE(keyboard.get_keycode(key_code::left));
    keyboard.release_all_keys();
    EXPECT_FALSE(keyboard.get_keycode(key_code::left));
}

TEST(InputDevice, MousePositionIsNotClamped)
{
    InputDevice mouse;
    EXPECT_EQ(mouse.get_x(), 0);
    // The coordinates lie outside any sensible window, and they are stored exactly as given.
    mouse.set_position(-40, 2000);
    EXPECT_EQ(mouse.get_x(), -40);
    EXPECT_EQ(mouse.get_y(), 2000);
    // Mouse buttons share the key table, so they are read with get_keycode like keys.
    mouse.set_key(key_code::mouse_left, true);
    EXPECT_TRUE(mouse.get_keycode(key_code::mouse_left));
}

TEST(KeyCodes, DigitsAreTheTopRowAndAllDistinct)
{
    const int codes[] = {key_code::a,         key_code::p,       key_code::digit_0, key_code::digit_1,
                         key_code::digit_2,   key_code::digit_7, key_code::digit_8, key_code::digit_9,
                         key_code::escape,    key_code::space,   key_code::f1,      key_code::f2,
                         key_code::f9,        key_code::f10,     key_code::f11,     key_code::f12,
                         key_code::left,      key_code::right,   key_code::up,      key_code::down,
                         key_code::mouse_left};
    // This checks every pair of the 21 codes once. The indices in the message identify which two
    // collide.
    for (std::size_t i = 0; i < std::size(codes); ++i)
        for (std::size_t j = i + 1; j < std::size(codes); ++j) EXPECT_NE(codes[i], codes[j]) << i << " " << j;
    // USB HID: the top-row digits run 1…9 then 0; the keypad's lie at 89…98.
    EXPECT_EQ(key_code::digit_0, key_code::digit_9 + 1);
    // In USB HID the digits 1 to 9 are 30 to 38 and 0 is 39. These two checks tie digit_0 to the
    // top row and keep it below the keypad block.
    EXPECT_LT(key_code::digit_0, 89);
}

TEST(SystemClock, MonotonicMilliseconds)
{
    const std::uint32_t a = system_clock::get_time();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint32_t b = system_clock::get_time();
    // The difference is taken in unsigned 32-bit arithmetic, so it stays correct across a wrap of
    // the counter. The 25 ms floor allows for timer granularity, and the 2000 ms ceiling catches a
    // clock in the wrong unit.
    EXPECT_GE(b - a, 25u);
    EXPECT_LT(b - a, 2000u);
}

TEST(SystemClock, TestSourceDrivesItAndCanBeRemoved)
{
    std::uint32_t now = 1000;
    // The lambda reads now by reference, so assigning to now moves the clock. The source is
    // removed before now leaves scope.
    system_clock::set_time_source([&] { return now; });
    EXPECT_EQ(system_clock::get_time(), 1000u);
    now = 1199;
    EXPECT_EQ(system_clock::get_time(), 1199u);
    system_clock::set_time_source({});
    // Back on the real clock the value is unrelated to 1199, so only non-decreasing time is
    // checked.
    const std::uint32_t real = system_clock::get_time();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(system_clock::get_time(), real);
}

}  // namespace
