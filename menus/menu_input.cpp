// The menus' answer to the mouse: hover states, and the presses that change screens or start the game.
#include "menus/menus.h"

#include "platform/input_device.h"

namespace {

// Hover is refreshed on all three buttons before any press is tested, so their pictures stay
// current even on the frame a press changes screens. Tutorial is tested before credits, which is
// tested before play, so at most one of them acts per frame.
bool update_title_screen(const InputDevice& mouse)
{
    tutorial_button->update_hover(mouse);
    play_button->update_hover(mouse);
    credits_button->update_hover(mouse);
    if (tutorial_button->is_pressed(mouse)) {
        in_tutorial = true;
        return false;
    }
    if (credits_button->is_pressed(mouse)) {
        in_credits = true;
        return false;
    }
    return play_button->is_pressed(mouse);
}

// Always false, because the credits screen has no play button.
bool update_credits_screen(const InputDevice& mouse)
{
    back_button->update_hover(mouse);
    if (back_button->is_pressed(mouse)) in_credits = false;
    return false;
}

bool update_tutorial_screen(const InputDevice& mouse)
{
    back_button->update_hover(mouse);
    tutorial_play_button->update_hover(mouse);
    for (MenuButton* bubble :
         {charge_bubble, glass_bubble, take_off_bubble, steer_bubble, flip_bubble, down_slope_bubble, landing_bubble}) {
        bubble->update_hover(mouse);
    }
    if (back_button->is_pressed(mouse)) {
        in_tutorial = false;
        return false;
    }
    return tutorial_play_button->is_pressed(mouse);
}

}  // namespace

// Dispatches with the same precedence draw_menus uses: credits, then tutorial, then the title
// screen.
bool update_menus(const InputDevice& mouse)
{
    if (in_credits) return update_credits_screen(mouse);
    if (in_tutorial) return update_tutorial_screen(mouse);
    return update_title_screen(mouse);
}
