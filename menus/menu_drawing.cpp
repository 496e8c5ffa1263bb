// Drawing of the current menu screen, and of the loading frame shown while the level is built.
#include "menus/menus.h"

#include "platform/graphic_context.h"
#include "platform/image.h"

void draw_menus(GraphicContext& gc, bool loading)
{
    gc.clear(Colour::ghost_white);

    if (in_credits) {
        credits_background->draw(gc, 0, 0);
        back_button->draw(gc);
        return;
    }
    if (in_tutorial) {
        info_background->draw(gc, 0, 0);
        space_bar_image->draw(gc, 115, 550);
        arrow_keys_image->draw(gc, 759, 5);
        tutorial_play_button->draw(gc);
        back_button->draw(gc);
        // In table order, so where they meet a later bubble covers an earlier bubble's text.
        for (MenuButton* bubble : {charge_bubble, glass_bubble, take_off_bubble, steer_bubble, flip_bubble,
                                   down_slope_bubble, landing_bubble}) {
            bubble->draw(gc);
        }
        return;
    }
    title_background->draw(gc, 0, 0);
    if (loading) {
        loading_word->draw(gc, 400, 100);
        return;
    }
    play_button->draw(gc);
    tutorial_button->draw(gc);
    credits_button->draw(gc);
}
