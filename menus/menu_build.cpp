// The menus' program-wide pictures and buttons, and their one-time set-up.
#include "menus/menus.h"

#include "menus/menu_sprite.h"
#include "platform/image.h"
#include "shell/common/data_path.h"

// The screen flags are set false by build_menus and by the back buttons, and set true by the title
// screen's buttons. update_menus and draw_menus test in_credits first, so credits wins when both
// are set.
bool in_tutorial = false;
bool in_credits = false;

// These pictures are owned for the whole run and stay null until build_menus fills them;
// draw_menus dereferences them without a check, so build_menus must run first.
std::unique_ptr<Sprite> title_background;
std::unique_ptr<Sprite> info_background;
std::unique_ptr<Sprite> space_bar_image;
std::unique_ptr<Sprite> arrow_keys_image;
std::unique_ptr<Sprite> credits_background;
// Drawn only on the title screen, and only while draw_menus is called with loading set.
Image* loading_word = nullptr;

// Each button is a heap object made by make_button or make_bubble; every pointer is null until
// build_menus runs.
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

// With contains' closed bounds, a button answers over 231 × 154 pixels and a bubble over 83 × 84.
constexpr int button_width = 230, button_height = 153;
constexpr int bubble_width = 82, bubble_height = 83;

// Takes a data-relative name such as "menu/TitleScreen" and appends ".png" to its full path.
std::unique_ptr<Sprite> load_picture(GraphicContext& gc, const char* name)
{
    return load_menu_sprite(gc, data_path(name) + ".png");
}

// base names a pair of images, because load_images appends "0.png" and "1.png"; "menu/cloud_play"
// reads cloud_play0.png and cloud_play1.png.
MenuButton* make_button(GraphicContext& gc, int x, int y, const char* base)
{
    auto* button = new MenuButton(x, y, button_width, button_height);
    button->load_images(base, gc);
    return button;
}

// Every bubble shares the menu/bubble image pair. Only the text pointer is stored, so the text
// must outlive the bubble, as string literals do.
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
    // Only in_tutorial is reset here; in_credits keeps whatever it held.
    in_tutorial = false;

    // Loads run in statement order, and a failing load throws, so any global after the failure
    // stays null.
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
    // The last two numbers offset the text from the bubble's top left corner; negative values move
    // it up and to the left.
    charge_bubble = make_bubble(gc, 147, 353, "Press Space to Charge\nRelease to Boost", -35, -30);
    glass_bubble = make_bubble(gc, 315, 277, "Boost through Glass Planes", -50, -10);
    take_off_bubble = make_bubble(gc, 481, 260, "Boost up Hill to Take Off", -50, -10);
    steer_bubble = make_bubble(gc, 613, 85, "Hold Left or Right\nto Fly Up or Down", -30, -30);
    flip_bubble = make_bubble(gc, 768, 118, "Double Tap to Start Flipping", -30, -10);
    down_slope_bubble = make_bubble(gc, 689, 371, "Land on Down Slopes\nfor MASSIVE points", -30, -30);
    landing_bubble = make_bubble(gc, 914, 279, "Try to Land\non your Feet...", -10, -30);
}
