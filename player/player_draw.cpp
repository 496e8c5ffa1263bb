// Drawing the pimber: its current animation, the boost trail and the boost meter.
#include <cmath>

#include "platform/graphic_context.h"
#include "player/player.h"

void Player::draw(GraphicContext& gc)
{
    current_sprite->draw(gc, x, y);

    if (trail_level > 0) {
        // In the air the trail streams level behind the pimber, however it is tilted.
        if (airborne) trail_sprite->set_angle(Angle());
        trail_sprite->draw(gc, x, y);
    }

    float h = charge / 10 * 325;
    if (h < 0) h = 0;
    const float s = h / 214;
    // The fill shows the scale set in the previous frame; the sheen shows this frame's.
    boost_fill->draw(gc, 3, 458);
    boost_fill->set_scale(1, s);
    boost_outline->draw(gc, 3, 460);
    boost_top->draw(gc, 3, 475 - static_cast<int>(std::trunc(h / 325 * 300)));
    boost_sheen->set_scale(1, s);
    boost_sheen->draw(gc, 3, 460);
    boost_word->draw(gc, 0, 485);
}
