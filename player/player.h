// player.h — the pimber: its animations, physics and state machine, and its boost meter.
// It stands at a fixed screen x while the terrain scrolls beneath it.
#pragma once
#include <cstdint>
#include <memory>
#include "player/player_state.h"
#include "platform/sprite.h"

class GraphicContext;
class KeyMap;
class World;
struct FrameTime;

// Milliseconds of the system clock at the last tap of each control, for double-tap timing.
extern std::int32_t last_space_tap_ms;
extern std::int32_t last_left_tap_ms;
extern std::int32_t last_right_tap_ms;

class Player {
public:
    explicit Player(GraphicContext& gc);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void update(World& world, const FrameTime& frame_time, const KeyMap& keys);
    void draw(GraphicContext& gc);
    void on_glass_hit();
    void read_flip_input(const KeyMap& keys);
    void set_angle(float radians);

    Sprite* current_sprite = nullptr;
    std::unique_ptr<Sprite> running_sprite, boosting_sprite, charging_sprite, gliding_sprite,
        tumbling_sprite, trail_sprite;
    PlayerState state = PlayerState::Running;
    float x = 215;
    float y = 768;
    float vy = 0;
    float angle = 0;
    float charge = 0;
    bool boosting = false;
    bool airborne = false;
    bool flipping = false;
    std::int32_t flip_dir = 0;
    float flip_start_angle = 0;
    bool flying = false;
    float air_time = 0;
    std::int32_t trail_level = 0;
    std::unique_ptr<Sprite> boost_outline, boost_fill, boost_top, boost_sheen, boost_word;

private:
    void load_boost_meter(GraphicContext& gc);
    void switch_animation(Sprite* next);  // keeps the frame index
    void start_tumble();                  // the tumble from its first frame
};
