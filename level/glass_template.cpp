/*
 * Loads the five numbered glass frames into one sprite, with a frame delay of 90 and no looping,
 * anchored bottom-left at offset (-90, 75).
 */
#include "level/glass_plane.h"

#include <string>
#include <vector>

#include "shell/data_path.h"
#include "shell/number_to_string.h"

std::unique_ptr<Sprite> glass_template;

void init_glass_template(GraphicContext& gc)
{
    std::vector<std::string> frames;
    for (int n = 0; n < 5; ++n) frames.push_back(data_path("glass/glass" + number_to_string(n) + ".png"));
    auto sprite = std::make_unique<Sprite>(load_sprite(gc, frames));
    sprite->set_delay(90);
    sprite->set_alignment(Origin::bottom_left, -90, 75);
    sprite->set_play_loop(false);
    // Any earlier template is released here, so a second call reloads the frames.
    glass_template = std::move(sprite);
}
