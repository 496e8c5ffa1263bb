/*
 * Wraps load_sprite in an owned sprite whose origin is its top left corner.
 */
#include "menus/menu_sprite.h"

std::unique_ptr<Sprite> load_menu_sprite(GraphicContext& gc, const std::string& path)
{
    auto sprite = std::make_unique<Sprite>(load_sprite(gc, path));
    sprite->set_alignment(Origin::top_left, 0, 0);
    return sprite;
}
