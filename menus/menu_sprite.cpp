#include "menus/menu_sprite.h"

#include "platform/pixel_buffer.h"

std::unique_ptr<Sprite> load_menu_sprite(GraphicContext& gc, const std::string& path)
{
    const PixelBuffer pixels = load_pixel_buffer(path);
    SpriteDescription description;
    description.add_frame(pixels);
    auto sprite = std::make_unique<Sprite>(gc, description);
    sprite->set_alignment(Origin::top_left, 0, 0);
    return sprite;
}
