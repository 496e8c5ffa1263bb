// The key table: levels, rising edges, and the cases around the first update and lost focus.
#include <gtest/gtest.h>

#include "platform/input_device.h"
#include "platform/key_codes.h"
#include "shell/common/key_map.h"

namespace {

// keyboard holds the raw key levels; keys reads a snapshot of them only when frame() calls update.
struct KeyMapFixture : ::testing::Test {
    InputDevice keyboard;
    KeyMap keys;
    void frame() { keys.update(keyboard); }
};

TEST_F(KeyMapFixture, NothingIsDownOrPressedBeforeTheFirstUpdate)
{
    // The device already holds space, but the table has not read it yet, so both queries say no.
    keyboard.set_key(key_code::space, true);
    EXPECT_FALSE(keys.is_down("space"));
    EXPECT_FALSE(keys.was_pressed("space"));
}

TEST_F(KeyMapFixture, AKeyHeldAtTheFirstUpdateCountsAsPressedOnce)
{
    keyboard.set_key(key_code::escape, true);
    // Before the first update, every key counts as up, so a key held at that update is a rising
    // edge.
    frame();
    EXPECT_TRUE(keys.is_down("esc"));
    EXPECT_TRUE(keys.was_pressed("esc"));
    frame();
    EXPECT_TRUE(keys.is_down("esc"));
    EXPECT_FALSE(keys.was_pressed("esc"));
}

TEST_F(KeyMapFixture, AHeldKeyIsDownEveryFrameButPressedOnlyInTheFirst)
{
    // An empty first update, so the press falls on a later update and is not counted as present
    // from the start.
    frame();
    keyboard.set_key(key_code::digit_8, true);
    int pressed = 0;
    for (int i = 0; i < 30; ++i) {
        frame();
        EXPECT_TRUE(keys.is_down("8"));
        pressed += keys.was_pressed("8");
    }
    EXPECT_EQ(pressed, 1);
}

TEST_F(KeyMapFixture, AKeyPressedAndReleasedBetweenUpdatesIsNotSeen)
{
    frame();
    keyboard.set_key(key_code::p, true);
    // Only the level at update time is seen, so a press and release between updates leave no
    // trace.
    keyboard.set_key(key_code::p, false);
    frame();
    EXPECT_FALSE(keys.is_down("p"));
    EXPECT_FALSE(keys.was_pressed("p"));
}

TEST_F(KeyMapFixture, AKeyStillHeldWhenFocusReturnsIsPressedAgain)
{
    keyboard.set_key(key_code::right, true);
    frame();
    // After every key reads up for one update, holding the key again is a new rising edge.
    keyboard.release_all_keys();  // the window lost the focus: every key reads up
    frame();
    EXPECT_FALSE(keys.is_down("right"));
    keyboard.set_key(key_code::right, true);
    frame();
    EXPECT_TRUE(keys.was_pressed("right"));
}

TEST_F(KeyMapFixture, TwoKeysGoingDownTogetherAreBothPressed)
{
    frame();
    keyboard.set_key(key_code::digit_1, true);
    keyboard.set_key(key_code::f12, true);
    frame();
    EXPECT_TRUE(keys.was_pressed("1"));
    EXPECT_TRUE(keys.was_pressed("F12"));
}

TEST_F(KeyMapFixture, EveryNameIsBoundToItsOwnPhysicalKey)
{
    // Holding each key on its own must make only its own name read down, which shows no two names
    // share a physical key.
    const std::pair<const char*, int> table[] = {
        {"p", key_code::p},         {"esc", key_code::escape},  {"9", key_code::digit_9}, {"0", key_code::digit_0},
        {"left", key_code::left},   {"right", key_code::right}, {"up", key_code::up},     {"down", key_code::down},
        {"space", key_code::space}, {"7", key_code::digit_7},   {"8", key_code::digit_8}, {"1", key_code::digit_1},
        {"2", key_code::digit_2},   {"F1", key_code::f1},       {"F2", key_code::f2},     {"F12", key_code::f12},
        {"F11", key_code::f11},     {"F10", key_code::f10},     {"F9", key_code::f9},
    };
    for (auto [name, code] : table) {
        // A fresh device and table for each entry, so no key stays held from the entry before.
        InputDevice device;
        KeyMap map;
        device.set_key(code, true);
        map.update(device);
        for (auto [other, other_code] : table)
            EXPECT_EQ(map.is_down(other), other_code == code) << name << " held, asked for " << other;
    }
}

TEST_F(KeyMapFixture, NamesAreExactAndUnknownNamesReadUp)
{
    keyboard.set_key(key_code::p, true);
    keyboard.set_key(key_code::f9, true);
    frame();
    EXPECT_TRUE(keys.is_down("p"));
    // Names are case-sensitive: "P" and "f9" are not bound and read up, just like an unknown name
    // such as "enter".
    EXPECT_FALSE(keys.is_down("P"));
    EXPECT_FALSE(keys.is_down("f9"));
    EXPECT_FALSE(keys.was_pressed("enter"));
}

}  // namespace
