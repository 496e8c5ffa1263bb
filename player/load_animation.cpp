/*
 * Builds one pimber animation by loading eight numbered PNG frames from a data folder into a
 * sprite, then setting its anchor, turning point and frame delay.
 */
#include "player/load_animation.h"

#include <vector>

#include "platform/pixel_buffer.h"
#include "platform/sprite.h"
#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"

std::unique_ptr<Sprite> load_animation(const std::string& folder, GraphicContext& gc)
{
    std::vector<std::string> frames;
    // The frame number is appended directly to data_path(folder), so the folder needs its trailing
    // slash, as in "pimber/running/".
    for (int n = 1; n <= 8; ++n) frames.push_back(data_path(folder) + number_to_string(n) + ".png");
    auto sprite = std::make_unique<Sprite>(load_sprite(gc, frames));
    sprite->set_alignment(Origin::top_left, -70, -122);
    sprite->set_rotation_hotspot(Origin::top_left, -70, -90);
    sprite->set_delay(90);
    return sprite;
}
