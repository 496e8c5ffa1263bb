// The pimber's construction and destruction: its six animations and the five parts of its boost meter.
#include "player/player.h"

#include "platform/sprite.h"
#include "player/load_animation.h"
#include "shell/common/data_path.h"

Player::Player(GraphicContext& gc)
{
    running_sprite = load_animation("pimber/running/", gc);
    boosting_sprite = load_animation("pimber/boosting/", gc);
    charging_sprite = load_animation("pimber/charging/", gc);
    gliding_sprite = load_animation("pimber/gliding/", gc);
    tumbling_sprite = load_animation("pimber/tumbling/", gc);
    tumbling_sprite->set_play_loop(false);  // a tumble plays once, then the pimber runs again
    trail_sprite = load_animation("pimber/trail/", gc);
    // The trail is drawn from and turns about its own centre, the frame's pixel (256, 128).
    trail_sprite->set_alignment(Origin::top_left, -256, -128);
    trail_sprite->set_rotation_hotspot(Origin::top_left, -256, -128);
    current_sprite = running_sprite.get();
    load_boost_meter(gc);
}

static std::unique_ptr<Sprite> load_meter_part(const char* name, GraphicContext& gc)
{
    auto sprite = std::make_unique<Sprite>(load_sprite(gc, data_path(name) + ".png"));
    // Drawn from its bottom-left corner, so a vertical scale stretches it upward.
    sprite->set_alignment(Origin::bottom_left, 0, 0);
    return sprite;
}

void Player::load_boost_meter(GraphicContext& gc)
{
    boost_outline = load_meter_part("boost/outline", gc);
    boost_fill = load_meter_part("boost/fill", gc);
    boost_top = load_meter_part("boost/top", gc);
    boost_sheen = load_meter_part("boost/sheen", gc);
    boost_word = load_meter_part("boost/word", gc);
}

Player::~Player()
{
    // In reverse order of the fields; current_sprite is one of the animations and owns nothing.
    current_sprite = nullptr;
    boost_word.reset();
    boost_sheen.reset();
    boost_top.reset();
    boost_fill.reset();
    boost_outline.reset();
    trail_sprite.reset();
    tumbling_sprite.reset();
    gliding_sprite.reset();
    charging_sprite.reset();
    boosting_sprite.reset();
    running_sprite.reset();
}
