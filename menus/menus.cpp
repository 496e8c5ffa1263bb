// The menu screens: their program-wide pictures and buttons and the one-time set-up, their answer
// to the mouse (hover states, and the presses that change screens or start the game), and the
// drawing of the current screen or of the loading frame shown while the level is built.
#include "menus/menus.h"

#include "menus/menu_sprite.h"
#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/input_device.h"
#include "shell/common/data_path.h"

// Both flags are false at start-up, which means the title screen. in_credits is checked before
// in_tutorial everywhere they are read.
bool in_tutorial = false;
bool in_credits = false;

// Owned for the run and null until build_menus loads them; the drawing code below uses them
// without a null check.
std::unique_ptr<Sprite> title_background;
std::unique_ptr<Sprite> info_background;
std::unique_ptr<Sprite> space_bar_image;
std::unique_ptr<Sprite> arrow_keys_image;
std::unique_ptr<Sprite> credits_background;
// Allocated in build_menus and shown only on the title screen while loading is set.
Image* loading_word = nullptr;

// Heap buttons made in build_menus; back_button appears on both the tutorial and the credits
// screen.
MenuButton* play_button = nullptr;
MenuButton* tutorial_button = nullptr;
MenuButton* credits_button = nullptr;
MenuButton* tutorial_play_button = nullptr;
MenuButton* back_button = nullptr;
MenuButton* charge_bubble = nullptr;
MenuButton* glass_bubble = nullptr;
MenuButton* take_off_bubble = nullptr;
MenuButton* steer_bubble = nullptr;
MenuButton* flip_bubble = nullptr;
MenuButton* down_slope_bubble = nullptr;
MenuButton* landing_bubble = nullptr;

namespace {

// All buttons share one size, and so do all bubbles; a button at x = 400 covers px from 400
// through 630.
constexpr int button_width = 230, button_height = 153;
constexpr int bubble_width = 82, bubble_height = 83;

// The name is relative to the data directory, and ".png" is appended to it.
std::unique_ptr<Sprite> load_picture(GraphicContext& gc, const char* name)
{
    return load_menu_sprite(gc, data_path(name) + ".png");
}

// The button reads base + "0.png" as its normal picture and base + "1.png" as its hover picture.
MenuButton* make_button(GraphicContext& gc, int x, int y, const char* base)
{
    auto* button = new MenuButton(x, y, button_width, button_height);
    button->load_images(base, gc);
    return button;
}

// Only the text pointer is kept, so the text must outlive the bubble. Setting has_text is what
// lets draw show the text while the bubble is hovered.
MenuButton* make_bubble(GraphicContext& gc, int x, int y, const char* text, int text_dx, int text_dy)
{
    auto* bubble = new MenuButton(x, y, bubble_width, bubble_height);
    bubble->load_images("menu/bubble", gc);
    bubble->text = text;
    bubble->text_dx = text_dx;
    bubble->text_dy = text_dy;
    bubble->has_text = true;
    return bubble;
}

}  // namespace

void build_menus(GraphicContext& gc)
{
    // Returns to the title screen unless in_credits is already set.
    in_tutorial = false;

    // Any load that fails throws and stops the set-up part way, leaving the later globals null.
    loading_word = new Image(gc, data_path("text/word_loading.png"));

    title_background = load_picture(gc, "menu/TitleScreen");
    info_background = load_picture(gc, "menu/infobase");
    space_bar_image = load_picture(gc, "menu/space_bar");
    arrow_keys_image = load_picture(gc, "menu/arrow_keys");
    credits_background = load_picture(gc, "menu/credit_screen");

    play_button = make_button(gc, 400, 100, "menu/cloud_play");
    tutorial_button = make_button(gc, 700, 100, "menu/cloud_tutorial");
    credits_button = make_button(gc, 700, 300, "menu/cloud_credits");
    tutorial_play_button = make_button(gc, 750, 550, "menu/cloud_play");
    back_button = make_button(gc, 10, 10, "menu/cloud_back");
    // The last two arguments shift the text relative to the bubble's top left corner.
    charge_bubble = make_bubble(gc, 147, 353, "Press Space to Charge\nRelease to Boost", -35, -30);
    glass_bubble = make_bubble(gc, 315, 277, "Boost through Glass Planes", -50, -10);
    take_off_bubble = make_bubble(gc, 481, 260, "Boost up Hill to Take Off", -50, -10);
    steer_bubble = make_bubble(gc, 613, 85, "Hold Left or Right\nto Fly Up or Down", -30, -30);
    flip_bubble = make_bubble(gc, 768, 118, "Double Tap to Start Flipping", -30, -10);
    down_slope_bubble = make_bubble(gc, 689, 371, "Land on Down Slopes\nfor MASSIVE points", -30, -30);
    landing_bubble = make_bubble(gc, 914, 279, "Try to Land\non your Feet...", -10, -30);
}

namespace {

// Hover is updated on all three buttons before any press is tested. Each test reads the held
// button state, so the first of tutorial, credits and play found pressed decides the frame.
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

// Returns false in every case, because leaving the credits screen only clears the flag.
bool update_credits_screen(const InputDevice& mouse)
{
    back_button->update_hover(mouse);
    if (back_button->is_pressed(mouse)) in_credits = false;
    return false;
}

// Every bubble's hover is refreshed each frame, since a bubble's text shows only while it is
// hovered. back_button is tested before tutorial_play_button, so back wins if both report a press.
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

// The return value is true only from a play button on the title or tutorial screen.
bool update_menus(const InputDevice& mouse)
{
    if (in_credits) return update_credits_screen(mouse);
    if (in_tutorial) return update_tutorial_screen(mouse);
    return update_title_screen(mouse);
}

void draw_menus(GraphicContext& gc, bool loading)
{
    // Clearing first gives every frame the same starting colour, whatever was drawn before.
    gc.clear(Colour::ghost_white);

    // Credits is tested before the tutorial, matching update_menus, so the screen drawn is the one
    // being updated.
    if (in_credits) {
        credits_background->draw(gc, 0, 0);
        back_button->draw(gc);
        return;
    }
    if (in_tutorial) {
        info_background->draw(gc, 0, 0);
        // These positions are fixed in screen pixels and do not depend on the screen size.
        space_bar_image->draw(gc, 115, 550);
        arrow_keys_image->draw(gc, 759, 5);
        tutorial_play_button->draw(gc);
        back_button->draw(gc);
        // In table order, so where they meet a later bubble covers an earlier bubble's text.
        for (MenuButton* bubble : {charge_bubble, glass_bubble, take_off_bubble, steer_bubble, flip_bubble,
                                   down_slope_bubble, landing_bubble}) {
            // A bubble draws its text only while hovered, using the font made on the first such
            // draw.
            bubble->draw(gc);
        }
        return;
    }
    title_background->draw(gc, 0, 0);
    // While loading, only the title picture and the word are drawn; the three buttons are left
    // out.
    if (loading) {
        loading_word->draw(gc, 400, 100);
        return;
    }
    // Each button shows its hover picture according to the last update_hover call.
    play_button->draw(gc);
    tutorial_button->draw(gc);
    credits_button->draw(gc);
}
