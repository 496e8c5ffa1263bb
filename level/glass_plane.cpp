/*
 * Builds the shared glass sprite every plane copies, and tests whether the pimber's box overlaps a
 * plane's box.
 */
#include "level/glass_plane.h"

#include <string>
#include <vector>

#include "shell/common/data_path.h"
#include "shell/common/number_to_string.h"

std::unique_ptr<Sprite> glass_template;

void init_glass_template(GraphicContext& gc)
{
    std::vector<std::string> frames;
    for (int n = 0; n < 5; ++n) frames.push_back(data_path("glass/glass" + number_to_string(n) + ".png"));
    auto sprite = std::make_unique<Sprite>(load_sprite(gc, frames));
    sprite->set_delay(90);
    sprite->set_alignment(Origin::bottom_left, -90, 75);
    sprite->set_play_loop(false);
    // Assigned last, so any earlier template is deleted only once the new one is fully set up.
    glass_template = std::move(sprite);
}

bool pimber_meets_plane(std::int32_t px, std::int32_t py, std::int32_t gx, std::int32_t gy)
{
    // In 64 bits so that no sum can overflow, whatever the positions.
    const std::int64_t x = px, y = py, plane_x = gx, plane_y = gy;
    // Pimber box x−40…x+40, y−50…y; plane box gx…gx+64, gy−128…gy. E.g. pimber (0,0), plane
    // (30,20) meets.
    return x - 40 < plane_x + 64 && plane_x < x + 40 && y - 50 < plane_y && plane_y - 128 < y;
}
