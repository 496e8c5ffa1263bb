#include "level/glass_plane.h"

#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"

std::unique_ptr<Sprite> glass_template;

void init_glass_template(GraphicContext& gc)
{
    SpriteDescription description;
    for (int n = 0; n < 5; ++n)
        description.add_frame(load_pixel_buffer(data_path("glass/glass" + number_to_string(n) + ".png")));
    auto sprite = std::make_unique<Sprite>(gc, description);
    sprite->set_delay(90);
    sprite->set_alignment(Origin::bottom_left, -90, 75);
    sprite->set_play_loop(false);
    glass_template = std::move(sprite);
}
