// The menu button: its closed hit rectangle, hover, the press as a level, and drawing.
#include <gtest/gtest.h>

#include "menus/menu_button.h"
#include "platform/graphic_context.h"
#include "platform/screen_size.h"
#include "support/menu_test_support.h"

namespace {

struct Probe {
    int x, y;
    bool inside;
};

// The button at (100, 200), 230 wide and 153 high, contains x from 100 to 330 and y from 200 to
// 353 with both ends included, so x + width and y + height are still inside and one step past any
// side is outside.
TEST(MenuButton, RectangleIsClosedOnAllFourSides)
{
    const MenuButton button(100, 200, 230, 153);
    const Probe probes[] = {
        {100, 200, true},  {330, 200, true},  {100, 353, true},    {330, 353, true},
        {215, 276, true},  {99, 276, false},  {331, 276, false},   {215, 199, false},
        {215, 354, false}, {331, 354, false}, {-215, -276, false},
    };
    // The point is streamed after the check so that a failing probe names its coordinates.
    for (const Probe& p : probes) EXPECT_EQ(button.contains(p.x, p.y), p.inside) << p.x << ", " << p.y;
}

// At (10, 10) the far corner is (240, 163). Every probe goes through both update_hover and
// is_pressed, so both must accept and reject exactly the same points.
TEST(MenuButton, HoverAndPressUseTheSameRectangle)
{
    MenuButton button(10, 10, 230, 153);
    const Probe probes[] = {{240, 163, true}, {241, 163, false}, {240, 164, false}, {10, 10, true}, {9, 10, false}};
    for (const Probe& p : probes) {
        // The mouse is held down in every probe, and hover is still decided by position alone.
        button.update_hover(mouse_at(p.x, p.y, true));
        EXPECT_EQ(button.not_hovered, !p.inside) << p.x << ", " << p.y;
        EXPECT_EQ(button.is_pressed(mouse_at(p.x, p.y, true)), p.inside) << p.x << ", " << p.y;
    }
}

TEST(MenuButton, FreshButtonHasTheDefaults)
{
    // The constructor sets only the geometry: the button starts invisible and not hovered, with no
    // text, no offset and no sprites.
    const MenuButton button(1, 2, 3, 4);
    EXPECT_EQ(button.x, 1);
    EXPECT_EQ(button.y, 2);
    EXPECT_EQ(button.width, 3);
    EXPECT_EQ(button.height, 4);
    EXPECT_FALSE(button.visible);
    EXPECT_TRUE(button.not_hovered);
    EXPECT_FALSE(button.has_text);
    EXPECT_EQ(button.text, nullptr);
    EXPECT_EQ(button.text_dx, 0);
    EXPECT_EQ(button.text_dy, 0);
    EXPECT_EQ(button.normal_sprite, nullptr);
    EXPECT_EQ(button.hover_sprite, nullptr);
}

// is_pressed looks only at the mouse state it is given and keeps no memory of earlier frames, so a
// button held down outside and dragged inside counts at once and again in each later frame.
TEST(MenuButton, PressIsALevelNotAClick)
{
    const MenuButton button(400, 100, 230, 153);
    // Held outside, then moved inside while still held: pressed from the first frame inside.
    EXPECT_FALSE(button.is_pressed(mouse_at(300, 150, true)));
    EXPECT_TRUE(button.is_pressed(mouse_at(400, 150, true)));
    // And in every further frame it stays held there.
    EXPECT_TRUE(button.is_pressed(mouse_at(400, 150, true)));
    // (630, 253) is x + width, y + height: the far corner is still part of the press area.
    EXPECT_TRUE(button.is_pressed(mouse_at(630, 253, true)));
    // Up inside is no press.
    EXPECT_FALSE(button.is_pressed(mouse_at(500, 150, false)));
}

TEST(MenuButton, HoverIgnoresTheMouseButton)
{
    MenuButton button(400, 100, 230, 153);
    button.update_hover(mouse_at(500, 150, false));
    EXPECT_FALSE(button.not_hovered);
    EXPECT_FALSE(button.is_pressed(mouse_at(500, 150, false)));
    button.update_hover(mouse_at(50, 50, true));
    EXPECT_TRUE(button.not_hovered);
}

// The fixture owns one offscreen context that each test of this group draws into and reads back.
class MenuButtonDrawing : public ::testing::Test {
protected:
    // Draws the button onto a fresh ghost-white picture.
    PixelBuffer drawn(const MenuButton& button)
    {
        // Clearing first means each read shows only this one draw, with nothing left from an
        // earlier call.
        gc.clear(Colour::ghost_white);
        button.draw(gc);
        return gc.read_pixels();
    }

    GraphicContext gc = GraphicContext::offscreen();
};

TEST_F(MenuButtonDrawing, UnloadedButtonDrawsNothing)
{
    // This button is hovered and has text but loaded no images, and it must leave the picture
    // exactly like a zero-sized button does.
    MenuButton button(300, 300, 82, 83);
    button.not_hovered = false;
    button.has_text = true;
    button.text = "Boost through Glass Planes";
    const PixelBuffer blank = drawn(MenuButton(0, 0, 0, 0));
    EXPECT_EQ(pixels_differing(drawn(button), blank, 0, 0, screen_width, screen_height), 0);
}

TEST_F(MenuButtonDrawing, ShowsTheHoverImageOnlyWhileHovered)
{
    MenuButton button(300, 300, 82, 83);
    button.load_images("menu/bubble", gc);
    ASSERT_TRUE(button.visible);
    const PixelBuffer normal = drawn(button);
    button.update_hover(mouse_at(310, 310, false));
    const PixelBuffer hovered = drawn(button);
    // The hover image has to change at least one pixel inside the button's own rectangle.
    EXPECT_GT(pixels_differing(normal, hovered, 300, 300, 382, 383), 0);
    button.update_hover(mouse_at(0, 0, false));
    // Moving the pointer away brings back the normal image, and the whole frame matches the first
    // draw again.
    EXPECT_EQ(pixels_differing(normal, drawn(button), 0, 0, screen_width, screen_height), 0);
}

TEST_F(MenuButtonDrawing, BubbleTextOnlyWhileHoveredAboveAndLeftOfTheBubble)
{
    // The text baseline sits at (x + text_dx, y + text_dy) = (300 - 50, 300 - 10) = (250, 290).
    MenuButton bubble(300, 300, 82, 83);
    bubble.load_images("menu/bubble", gc);
    bubble.text = "Boost through Glass Planes";
    bubble.text_dx = -50;
    bubble.text_dy = -10;
    bubble.has_text = true;

    // The text's baseline starts at (250, 290): left of and above the bubble's own picture.
    EXPECT_EQ(dark_pixels(drawn(bubble), 250, 270, 300, 295), 0);
    // Hover is set directly here, without update_hover.
    bubble.not_hovered = false;
    EXPECT_GT(dark_pixels(drawn(bubble), 250, 270, 300, 295), 20);
    // Not clipped to the button's rectangle: it runs on to the right past it.
    EXPECT_GT(dark_pixels(drawn(bubble), 383, 270, 520, 299), 20);

    // A plain button shows no text when hovered.
    bubble.has_text = false;
    EXPECT_EQ(dark_pixels(drawn(bubble), 250, 270, 300, 295), 0);
}

TEST_F(MenuButtonDrawing, LineBreakStartsASecondLineOneLineStepLower)
{
    MenuButton bubble(300, 300, 82, 83);
    bubble.load_images("menu/bubble", gc);
    bubble.text_dx = -80;
    bubble.text_dy = -60;
    bubble.has_text = true;
    bubble.not_hovered = false;
    const int first_baseline = 240;
    // With text_dx -80 and text_dy -60 the first baseline is (220, 240). A step above 12 keeps the
    // second band, which starts at 240 + step - 11, clear of the first band, which ends at 240.
    const int step = Font(gc, "Tahoma", 20).get_line_step();
    ASSERT_GT(step, 12);
    const int second_baseline = first_baseline + step;

    bubble.text = "Hold Left\nto Fly";
    const PixelBuffer two_lines = drawn(bubble);
    EXPECT_GT(dark_pixels(two_lines, 220, first_baseline - 11, 299, first_baseline), 10);
    EXPECT_GT(dark_pixels(two_lines, 220, second_baseline - 11, 299, second_baseline), 10);

    bubble.text = "Hold Left";
    const PixelBuffer one_line = drawn(bubble);
    // Without the line break that band stays empty, so the dark pixels found there before came
    // from the second line.
    EXPECT_EQ(dark_pixels(one_line, 220, second_baseline - 11, 299, second_baseline), 0);
}

}  // namespace
