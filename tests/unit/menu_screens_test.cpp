// The title, tutorial and credits screens: moving between them, starting the game, hover states
// across screens, and what each screen and the loading frame draw.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <string>

#include "menus/menus.h"
#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/screen_size.h"
#include "support/menu_test_support.h"
#include "support/test_pictures.h"

namespace {

enum class Screen { title, tutorial, credits };

const char* name_of(Screen s)
{
    switch (s) {
    case Screen::title: return "title";
    case Screen::tutorial: return "tutorial";
    case Screen::credits: return "credits";
    }
    return "?";
}

void go_to(Screen s)
{
    in_tutorial = s == Screen::tutorial;
    in_credits = s == Screen::credits;
}

Screen current_screen()
{
    if (in_credits) return Screen::credits;
    if (in_tutorial) return Screen::tutorial;
    return Screen::title;
}

// The middle of each button, and a point on no button of any screen.
constexpr int play_x = 515, play_y = 176;
constexpr int tutorial_x = 815, tutorial_y = 176;
constexpr int credits_x = 815, credits_y = 376;
constexpr int tutorial_play_x = 865, tutorial_play_y = 626;
constexpr int back_x = 125, back_y = 86;
constexpr int charge_x = 188, charge_y = 394;
constexpr int nowhere_x = 300, nowhere_y = 600;

class MenuScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gc = new GraphicContext(GraphicContext::offscreen());
        build_menus(*gc);
    }

    void SetUp() override
    {
        go_to(Screen::title);
        for (MenuButton* b : all_buttons()) b->not_hovered = true;
    }

    static std::array<MenuButton*, 12> all_buttons()
    {
        return {play_button,  tutorial_button, credits_button, tutorial_play_button, back_button,       charge_bubble,
                glass_bubble, take_off_bubble, steer_bubble,   flip_bubble,          down_slope_bubble, landing_bubble};
    }

    static PixelBuffer drawn(bool loading = false)
    {
        draw_menus(*gc, loading);
        return gc->read_pixels();
    }

    static void save_screenshot(const std::string& name) { test_pictures::keep(*gc, name); }

    static GraphicContext* gc;
};

GraphicContext* MenuScreens::gc = nullptr;

TEST_F(MenuScreens, BuildMakesTheTwelveButtonsOfTheTable)
{
    struct Row {
        MenuButton* button;
        int x, y, width, height;
        const char* text;
        int text_dx, text_dy;
    };
    const Row rows[] = {
        {play_button, 400, 100, 230, 153, nullptr, 0, 0},
        {tutorial_button, 700, 100, 230, 153, nullptr, 0, 0},
        {credits_button, 700, 300, 230, 153, nullptr, 0, 0},
        {tutorial_play_button, 750, 550, 230, 153, nullptr, 0, 0},
        {back_button, 10, 10, 230, 153, nullptr, 0, 0},
        {charge_bubble, 147, 353, 82, 83, "Press Space to Charge\nRelease to Boost", -35, -30},
        {glass_bubble, 315, 277, 82, 83, "Boost through Glass Planes", -50, -10},
        {take_off_bubble, 481, 260, 82, 83, "Boost up Hill to Take Off", -50, -10},
        {steer_bubble, 613, 85, 82, 83, "Hold Left or Right\nto Fly Up or Down", -30, -30},
        {flip_bubble, 768, 118, 82, 83, "Double Tap to Start Flipping", -30, -10},
        {down_slope_bubble, 689, 371, 82, 83, "Land on Down Slopes\nfor MASSIVE points", -30, -30},
        {landing_bubble, 914, 279, 82, 83, "Try to Land\non your Feet...", -10, -30},
    };
    for (const Row& r : rows) {
        ASSERT_NE(r.button, nullptr);
        EXPECT_EQ(r.button->x, r.x);
        EXPECT_EQ(r.button->y, r.y);
        EXPECT_EQ(r.button->width, r.width);
        EXPECT_EQ(r.button->height, r.height);
        EXPECT_TRUE(r.button->visible);
        EXPECT_EQ(r.button->has_text, r.text != nullptr) << r.x << ", " << r.y;
        if (r.text) {
            EXPECT_STREQ(r.button->text, r.text);
            EXPECT_EQ(r.button->text_dx, r.text_dx);
            EXPECT_EQ(r.button->text_dy, r.text_dy);
        }
    }
    EXPECT_NE(play_button, tutorial_play_button);
    ASSERT_NE(loading_word, nullptr);
    EXPECT_GT(loading_word->get_width(), 0);
    for (const auto* picture :
         {&title_background, &info_background, &space_bar_image, &arrow_keys_image, &credits_background}) {
        ASSERT_NE(*picture, nullptr);
        EXPECT_GT((*picture)->get_width(), 0);
    }
}

TEST_F(MenuScreens, ScreenTable)
{
    struct Case {
        Screen from;
        int x, y;
        bool left_down;
        Screen to;
        bool starts_game;
    };
    const Case cases[] = {
        {Screen::title, tutorial_x, tutorial_y, true, Screen::tutorial, false},
        {Screen::title, credits_x, credits_y, true, Screen::credits, false},
        {Screen::title, play_x, play_y, true, Screen::title, true},
        {Screen::title, play_x, play_y, false, Screen::title, false},
        {Screen::title, tutorial_x, tutorial_y, false, Screen::title, false},
        {Screen::title, back_x, back_y, true, Screen::title, false},
        {Screen::title, tutorial_play_x, tutorial_play_y, true, Screen::title, false},
        {Screen::title, nowhere_x, nowhere_y, true, Screen::title, false},
        {Screen::tutorial, back_x, back_y, true, Screen::title, false},
        {Screen::tutorial, tutorial_play_x, tutorial_play_y, true, Screen::tutorial, true},
        {Screen::tutorial, tutorial_play_x, tutorial_play_y, false, Screen::tutorial, false},
        {Screen::tutorial, charge_x, charge_y, true, Screen::tutorial, false},
        {Screen::tutorial, credits_x, credits_y, true, Screen::tutorial, false},
        {Screen::tutorial, 450, 150, true, Screen::tutorial, false},  // the title's play button
        {Screen::credits, back_x, back_y, true, Screen::title, false},
        {Screen::credits, back_x, back_y, false, Screen::credits, false},
        {Screen::credits, play_x, play_y, true, Screen::credits, false},
        {Screen::credits, tutorial_play_x, tutorial_play_y, true, Screen::credits, false},
        {Screen::credits, tutorial_x, tutorial_y, true, Screen::credits, false},
    };
    for (const Case& c : cases) {
        go_to(c.from);
        const bool result = update_menus(mouse_at(c.x, c.y, c.left_down));
        EXPECT_EQ(result, c.starts_game) << name_of(c.from) << " at " << c.x << ", " << c.y;
        EXPECT_EQ(current_screen(), c.to) << name_of(c.from) << " at " << c.x << ", " << c.y;
        EXPECT_FALSE(in_tutorial && in_credits);
    }
}

TEST_F(MenuScreens, NothingPressedChangesNothingOnAnyScreen)
{
    for (Screen s : {Screen::title, Screen::tutorial, Screen::credits}) {
        go_to(s);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(update_menus(mouse_at(tutorial_x, tutorial_y, false)));
            EXPECT_FALSE(update_menus(mouse_at(back_x, back_y, false)));
        }
        EXPECT_EQ(current_screen(), s) << name_of(s);
    }
}

TEST_F(MenuScreens, HeldButtonCarriesNoPressIntoTheNextScreen)
{
    // Tutorial, then held still: the tutorial button's spot is no button of the tutorial screen,
    // though the flip bubble over it shows its text.
    EXPECT_FALSE(update_menus(mouse_at(tutorial_x, tutorial_y, true)));
    ASSERT_EQ(current_screen(), Screen::tutorial);
    EXPECT_FALSE(update_menus(mouse_at(tutorial_x, tutorial_y, true)));
    EXPECT_EQ(current_screen(), Screen::tutorial);
    EXPECT_FALSE(flip_bubble->not_hovered);

    // Back, then held still on the title screen.
    EXPECT_FALSE(update_menus(mouse_at(back_x, back_y, true)));
    ASSERT_EQ(current_screen(), Screen::title);
    EXPECT_FALSE(update_menus(mouse_at(back_x, back_y, true)));
    EXPECT_EQ(current_screen(), Screen::title);

    // Credits, then held still.
    EXPECT_FALSE(update_menus(mouse_at(credits_x, credits_y, true)));
    ASSERT_EQ(current_screen(), Screen::credits);
    EXPECT_FALSE(update_menus(mouse_at(credits_x, credits_y, true)));
    EXPECT_EQ(current_screen(), Screen::credits);
}

TEST_F(MenuScreens, DraggingOntoPlayWhileHeldStartsTheGame)
{
    go_to(Screen::credits);
    EXPECT_FALSE(update_menus(mouse_at(back_x, back_y, true)));
    ASSERT_EQ(current_screen(), Screen::title);
    EXPECT_FALSE(update_menus(mouse_at(399, 150, true)));
    EXPECT_TRUE(update_menus(mouse_at(400, 150, true)));
    EXPECT_EQ(current_screen(), Screen::title);

    go_to(Screen::tutorial);
    EXPECT_FALSE(update_menus(mouse_at(749, 600, true)));
    EXPECT_TRUE(update_menus(mouse_at(750, 600, true)));
    EXPECT_EQ(current_screen(), Screen::tutorial);
}

TEST_F(MenuScreens, ButtonsOfOtherScreensKeepTheirHoverState)
{
    // Into the tutorial: the title's tutorial button stays hovered while the tutorial is shown.
    update_menus(mouse_at(tutorial_x, tutorial_y, true));
    ASSERT_EQ(current_screen(), Screen::tutorial);
    update_menus(mouse_at(back_x, back_y, false));
    EXPECT_FALSE(tutorial_button->not_hovered);
    EXPECT_FALSE(back_button->not_hovered);

    // Back to the title: in that frame the tutorial button still shows its hover image.
    update_menus(mouse_at(back_x, back_y, true));
    ASSERT_EQ(current_screen(), Screen::title);
    EXPECT_FALSE(tutorial_button->not_hovered);
    EXPECT_FALSE(back_button->not_hovered);
    // The bubble hovered last in the tutorial keeps that state too.
    EXPECT_TRUE(charge_bubble->not_hovered);

    // From the next frame on the title's buttons follow the pointer; the back button does not.
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    EXPECT_TRUE(tutorial_button->not_hovered);
    EXPECT_FALSE(back_button->not_hovered);

    // Credits: the back button enters with the state it had when last used in the tutorial.
    update_menus(mouse_at(credits_x, credits_y, true));
    ASSERT_EQ(current_screen(), Screen::credits);
    EXPECT_FALSE(back_button->not_hovered);
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    EXPECT_TRUE(back_button->not_hovered);
    EXPECT_FALSE(credits_button->not_hovered);
}

TEST_F(MenuScreens, TutorialUpdatesEveryBubbleAndTheTitleUpdatesNone)
{
    go_to(Screen::tutorial);
    const std::pair<MenuButton*, std::pair<int, int>> spots[] = {
        {charge_bubble, {150, 360}},  {glass_bubble, {320, 280}}, {take_off_bubble, {490, 270}},
        {steer_bubble, {620, 90}},    {flip_bubble, {770, 120}},  {down_slope_bubble, {690, 380}},
        {landing_bubble, {920, 290}},
    };
    for (const auto& [bubble, spot] : spots) {
        update_menus(mouse_at(spot.first, spot.second, false));
        for (const auto& [other, unused] : spots) EXPECT_EQ(other->not_hovered, other != bubble);
    }
    go_to(Screen::title);
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    EXPECT_FALSE(landing_bubble->not_hovered);
}

TEST_F(MenuScreens, BubbleTextsShowOnlyWhileHovered)
{
    go_to(Screen::tutorial);
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    const PixelBuffer plain = drawn();
    save_screenshot("menu_tutorial.png");

    // Left of the glass bubble, where its text starts; nothing else is drawn there.
    update_menus(mouse_at(320, 280, false));
    const PixelBuffer glass_shown = drawn();
    save_screenshot("menu_tutorial_glass_bubble.png");
    EXPECT_GT(pixels_differing(plain, glass_shown, 265, 250, 315, 272), 20);
    EXPECT_GT(dark_pixels(glass_shown, 265, 250, 315, 272), 20);

    // Another bubble hovered: the glass bubble's text is gone again.
    update_menus(mouse_at(920, 290, false));
    const PixelBuffer landing_shown = drawn();
    EXPECT_EQ(pixels_differing(plain, landing_shown, 265, 250, 315, 272), 0);
    EXPECT_GT(pixels_differing(plain, landing_shown, 904, 229, screen_width, 279), 20);

    if (!test_pictures::folder().empty()) {
        const std::pair<int, int> spots[] = {{150, 360}, {490, 270}, {620, 90}, {770, 120}, {690, 380}, {920, 290}};
        int n = 0;
        for (auto [x, y] : spots) {
            update_menus(mouse_at(x, y, false));
            drawn();
            save_screenshot("menu_tutorial_bubble_" + std::to_string(n++) + ".png");
        }
    }
}

// Black text over a figure of the tutorial picture cannot be read. Every figure there (the
// pimbers, the glass, the sun, the flip arrow) is outlined in dark ink, and the sky, the clouds
// and the sea under the texts have no dark pixel, so a text whose box holds none of the picture's
// dark pixels crosses no figure. A text's box is found where its hover changes the screen outside
// its own bubble.
TEST_F(MenuScreens, BubbleTextsCrossNoFigureOfTheTutorialPicture)
{
    gc->clear(Colour::ghost_white);
    info_background->draw(*gc, 0, 0);
    const PixelBuffer picture = gc->read_pixels();

    go_to(Screen::tutorial);
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    const PixelBuffer plain = drawn();
    for (const MenuButton* bubble :
         {charge_bubble, glass_bubble, take_off_bubble, steer_bubble, flip_bubble, down_slope_bubble, landing_bubble}) {
        update_menus(mouse_at(bubble->x + bubble->width / 2, bubble->y + bubble->height / 2, false));
        const PixelBuffer shown = drawn();
        int left = screen_width, top = screen_height, right = 0, bottom = 0;
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                if (bubble->contains(x, y) || plain.rgba_at(x, y) == shown.rgba_at(x, y)) continue;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
            }
        }
        ASSERT_LT(left, right) << bubble->text;
        // A margin of two pixels: a figure that only touches a letter still crowds it.
        left = std::max(0, left - 2), top = std::max(0, top - 2);
        right = std::min(screen_width, right + 2), bottom = std::min(screen_height, bottom + 2);
        EXPECT_EQ(dark_pixels(picture, left, top, right, bottom), 0)
            << bubble->text << " in " << left << "…" << right << " × " << top << "…" << bottom;
    }
}

TEST_F(MenuScreens, LoadingFrameIsTheTitlePictureAndTheWordOnly)
{
    gc->clear(Colour::ghost_white);
    title_background->draw(*gc, 0, 0);
    const PixelBuffer background = gc->read_pixels();

    const PixelBuffer loading = drawn(true);
    save_screenshot("menu_loading.png");
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    const PixelBuffer title = drawn(false);
    save_screenshot("menu_title.png");

    // The word at (400, 100), over where the play button would be.
    const int word_right = 400 + loading_word->get_width(), word_bottom = 100 + loading_word->get_height();
    ASSERT_LT(word_right, 700);
    EXPECT_GT(pixels_differing(loading, background, 400, 100, word_right, word_bottom), 0);
    // Nothing else: the rest of the frame is the bare title picture.
    EXPECT_EQ(pixels_differing(loading, background, 0, 0, 400, screen_height), 0);
    EXPECT_EQ(pixels_differing(loading, background, 0, 0, screen_width, 100), 0);
    EXPECT_EQ(pixels_differing(loading, background, word_right, 0, screen_width, screen_height), 0);
    EXPECT_EQ(pixels_differing(loading, background, 0, word_bottom, screen_width, screen_height), 0);
    // No buttons: the title screen has its tutorial and credits buttons there.
    EXPECT_GT(pixels_differing(title, background, 700, 100, 931, 254), 0);
    EXPECT_GT(pixels_differing(title, background, 700, 300, 931, 454), 0);
}

TEST_F(MenuScreens, LoadingFrameExistsOnlyOnTheTitleScreen)
{
    for (Screen s : {Screen::tutorial, Screen::credits}) {
        go_to(s);
        EXPECT_EQ(pixels_differing(drawn(true), drawn(false), 0, 0, screen_width, screen_height), 0) << name_of(s);
    }
}

TEST_F(MenuScreens, EachScreenDrawsItsOwnPictureAndButtons)
{
    go_to(Screen::credits);
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    const PixelBuffer credits = drawn();
    save_screenshot("menu_credits.png");
    update_menus(mouse_at(back_x, back_y, false));
    const PixelBuffer credits_back_hovered = drawn();
    save_screenshot("menu_credits_back_hovered.png");
    EXPECT_GT(pixels_differing(credits, credits_back_hovered, 10, 10, 241, 164), 0);
    EXPECT_EQ(pixels_differing(credits, credits_back_hovered, 241, 0, screen_width, screen_height), 0);

    go_to(Screen::title);
    update_menus(mouse_at(nowhere_x, nowhere_y, false));
    const PixelBuffer title = drawn();
    update_menus(mouse_at(play_x, play_y, false));
    const PixelBuffer play_hovered = drawn();
    save_screenshot("menu_title_play_hovered.png");
    EXPECT_GT(pixels_differing(title, play_hovered, 400, 100, 631, 254), 0);
    EXPECT_EQ(pixels_differing(title, play_hovered, 631, 0, screen_width, screen_height), 0);
    EXPECT_GT(pixels_differing(title, credits, 0, 0, screen_width, screen_height), 1000);
}

}  // namespace
