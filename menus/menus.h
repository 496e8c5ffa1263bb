// menus.h — the title, tutorial and credits screens and the loading frame shown during start-up.
#pragma once
#include <memory>
#include "menus/menu_button.h"
#include "platform/sprite.h"

class GraphicContext;
class Image;
class InputDevice;

// The current screen: credits when in_credits is set, else the tutorial when in_tutorial is, else
// the title screen.
extern bool in_tutorial;
extern bool in_credits;

// The screens' pictures.
extern std::unique_ptr<Sprite> title_background;
extern std::unique_ptr<Sprite> info_background;
extern std::unique_ptr<Sprite> space_bar_image;
extern std::unique_ptr<Sprite> arrow_keys_image;
extern std::unique_ptr<Sprite> credits_background;
extern Image* loading_word;

// The screens' buttons and tutorial bubbles; made by build_menus and kept for the whole run.
extern MenuButton* play_button;
extern MenuButton* tutorial_button;
extern MenuButton* credits_button;
extern MenuButton* tutorial_play_button;
extern MenuButton* back_button;  // serves the tutorial and the credits screen
extern MenuButton* charge_bubble;
extern MenuButton* glass_bubble;
extern MenuButton* take_off_bubble;
extern MenuButton* steer_bubble;
extern MenuButton* flip_bubble;
extern MenuButton* down_slope_bubble;
extern MenuButton* landing_bubble;

// Loads every picture and button image and goes back to the title screen. Call once.
void build_menus(GraphicContext& gc);
// Follows the mouse on the current screen and moves between screens; true when a play
// button of the current screen is pressed in this frame.
bool update_menus(const InputDevice& mouse);
// Clears the target and draws the current screen, or the loading frame when loading is set
// on the title screen.
void draw_menus(GraphicContext& gc, bool loading);
