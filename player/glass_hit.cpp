// What meeting a glass plane does to the pimber: points for boosting or gliding through, a crash otherwise.
#include "player/player.h"
#include "player/score.h"

void Player::on_glass_hit()
{
    switch (state) {
    case PlayerState::Boosting:
        score_popups.push_front({x, y - 150, 100, Colour::dark_green});
        score = score + 100;
        break;
    case PlayerState::Gliding:
    case PlayerState::Flipping:
        score_popups.push_front({x, y - 150, 200, Colour::dark_green});
        score = score + 200;
        break;
    case PlayerState::Running:
    case PlayerState::Tumbling:
        // A crash; one while already tumbling starts the tumble over.
        start_tumble();
        score_popups.push_front({x, y - 150, -100, Colour::red});
        score = score - 100;
        trail_level = 0;
        break;
    }
}
