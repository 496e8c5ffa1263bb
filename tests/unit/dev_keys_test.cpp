// The developer keys and the debug toggles: once per press, in their order, with floors that keep
// the span, the speed and the play position sound.
#include <gtest/gtest.h>
#include <cstdint>
#include <initializer_list>

#include "platform/input_device.h"
#include "platform/key_codes.h"
#include "shell/common/dev_settings.h"
#include "shell/common/key_map.h"
#include "shell/dev_keys.h"
#include "shell/toggle_keys.h"
#include "support/program_state.h"

namespace {

// A keyboard and its key table, stepped one frame at a time.
struct Keyboard {
    InputDevice device;
    KeyMap keys;

    // One frame with exactly these keys held.
    const KeyMap& frame(std::initializer_list<int> held)
    {
        // Releasing every key first means a key held in the last frame but not listed here reads
        // as let go, so a later frame with the same key counts as a new press.
        device.release_all_keys();
        for (int code : held) device.set_key(code, true);
        keys.update(device);
        return keys;
    }
};

class DevKeys : public ::testing::Test {
protected:
    // Resetting before and after each test gives every case the starting state: visible_seconds at
    // 4.0 and every toggle flag false, as the tests below expect.
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
    Keyboard keyboard;
};

TEST(DevKeyFloors, VisibleSecondsNeverReachZero)
{
    // Each step lowers the value by 0.25 and stops at 0.25: 0.5 becomes 0.25, and 0.25 stays at
    // 0.25.
    const std::pair<float, float> lowered[] = {{4.0f, 3.75f}, {1.0f, 0.75f}, {0.5f, 0.25f}, {0.25f, 0.25f}};
    for (auto [from, to] : lowered) EXPECT_EQ(lowered_visible_seconds(from), to) << from;
    EXPECT_EQ(raised_visible_seconds(4.0f), 4.25f);
    EXPECT_EQ(raised_visible_seconds(0.25f), 0.5f);
}

TEST(DevKeyFloors, SeekBackNearTheStartGoesToZero)
{
    // A seek back moves 10000 and clamps at zero: 10001 goes to 1 and 9999 goes to 0 rather than
    // wrapping round.
    const std::pair<std::uint32_t, std::uint32_t> back[] = {
        {0, 0}, {1, 0}, {9999, 0}, {10000, 0}, {10001, 1}, {75600, 65600},
    };
    for (auto [from, to] : back) EXPECT_EQ(position_seeked_back(from), to) << from;
    EXPECT_EQ(position_seeked_ahead(0), 10000u);
    EXPECT_EQ(position_seeked_ahead(75600), 85600u);
    // A seek ahead near the top of the range stops at the largest uint32 value instead of
    // overflowing.
    EXPECT_EQ(position_seeked_ahead(0xFFFFFFFFu - 5), 0xFFFFFFFFu);
}

TEST(DevKeyFloors, PlaybackSpeedKeepsASmallPositiveFloor)
{
    // The floor must stay above zero, so 0.0 and negative speeds are raised to it.
    EXPECT_GT(min_playback_speed, 0.0f);
    EXPECT_LE(min_playback_speed, 0.1f);
    const std::pair<float, float> floored[] = {
        {1.0f, 1.0f},
        {0.3f, 0.3f},
        {min_playback_speed, min_playback_speed},
        {0.0f, min_playback_speed},
        {-0.1f, min_playback_speed},
    };
    for (auto [from, to] : floored) EXPECT_EQ(floored_playback_speed(from), to) << from;
}

TEST_F(DevKeys, HeldKeyChangesVisibleSecondsOnce)
{
    // Thirty frames of the same held key count as one press: 4.0 becomes 4.25.
    for (int frame = 0; frame < 30; ++frame) handle_dev_keys(keyboard.frame({key_code::digit_8}), nullptr);
    EXPECT_EQ(visible_seconds, 4.25f);
    // An empty frame between the presses lets the second "7" count as a new press: 4.25, then 4.0,
    // then 3.75.
    keyboard.frame({});
    handle_dev_keys(keyboard.frame({key_code::digit_7}), nullptr);
    keyboard.frame({});
    handle_dev_keys(keyboard.frame({key_code::digit_7}), nullptr);
    EXPECT_EQ(visible_seconds, 3.75f);
}

TEST_F(DevKeys, SevenAndEightInOneFrameBothAct)
{
    handle_dev_keys(keyboard.frame({key_code::digit_7, key_code::digit_8}), nullptr);
    EXPECT_EQ(visible_seconds, 4.0f);
    // At the floor, "7" then "8" in one frame ends a step above it: the floor acts before "8".
    visible_seconds = 0.25f;
    keyboard.frame({});
    handle_dev_keys(keyboard.frame({key_code::digit_7, key_code::digit_8}), nullptr);
    EXPECT_EQ(visible_seconds, 0.5f);
}

TEST_F(DevKeys, SevenStopsAtTheFloor)
{
    // From 4.0, sixteen presses reach 0.25, and the remaining presses must each stay there.
    for (int press = 0; press < 40; ++press) {
        handle_dev_keys(keyboard.frame({key_code::digit_7}), nullptr);
        handle_dev_keys(keyboard.frame({}), nullptr);
        ASSERT_GT(visible_seconds, 0.0f);
    }
    EXPECT_EQ(visible_seconds, min_visible_seconds);
}

TEST_F(DevKeys, TogglesFlipOncePerPress)
{
    struct Toggle {
        int code;
        bool* flag;
    };
    const Toggle toggles[] = {{key_code::f9, &slow_motion_enabled},
                              {key_code::f10, &show_debug_text},
                              {key_code::f11, &show_spectrum_view},
                              {key_code::f12, &show_envelope_view}};
    for (const Toggle& t : toggles) {
        // Holding the key for five frames flips only its own flag, once. A second press flips it
        // back, so every flag is false again before the next toggle is tried.
        for (int frame = 0; frame < 5; ++frame) handle_toggle_keys(keyboard.frame({t.code}));
        for (const Toggle& other : toggles) EXPECT_EQ(*other.flag, other.flag == t.flag) << t.code;
        handle_toggle_keys(keyboard.frame({}));
        handle_toggle_keys(keyboard.frame({t.code}));
        EXPECT_FALSE(*t.flag) << t.code;
    }
    handle_toggle_keys(keyboard.frame({}));
    // Four keys pressed in the same frame each flip their own flag.
    handle_toggle_keys(keyboard.frame({key_code::f9, key_code::f10, key_code::f11, key_code::f12}));
    for (const Toggle& t : toggles) EXPECT_TRUE(*t.flag) << t.code;
}

TEST_F(DevKeys, DevKeysLeaveTheTogglesAloneAndTheOtherWayRound)
{
    // Only the handler for each key set reacts to those keys: handle_dev_keys ignores F9 and F10,
    // and handle_toggle_keys leaves visible_seconds at its starting 4.0.
    handle_dev_keys(keyboard.frame({key_code::f9, key_code::f10}), nullptr);
    EXPECT_FALSE(slow_motion_enabled);
    EXPECT_FALSE(show_debug_text);
    keyboard.frame({});
    handle_toggle_keys(keyboard.frame({key_code::digit_7, key_code::digit_8}));
    EXPECT_EQ(visible_seconds, 4.0f);
}

}  // namespace
