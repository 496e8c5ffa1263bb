// player.h — the pimber: its animations, physics and state machine, and its boost meter.
// It stands at a fixed screen x while the terrain scrolls beneath it.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/screen_size.h"
#include "platform/sprite.h"
#include "player/player_state.h"

class GraphicContext;
class Ground;
class KeyMap;
struct FrameTime;
struct SurfaceInfo;

// Milliseconds of the system clock at the last tap of each control, for double-tap timing.
extern std::int32_t last_space_tap_ms;
extern std::int32_t last_left_tap_ms;
extern std::int32_t last_right_tap_ms;

class Player {
public:
    // The values of flip_dir.
    static constexpr std::int32_t no_flip = 0;
    static constexpr std::int32_t backward_flip = 1;  // nose up, angle falling
    static constexpr std::int32_t forward_flip = 2;   // nose down, angle rising

    explicit Player(GraphicContext& gc);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Once a game frame, after the world has moved on: the pimber's physics and state machine.
    void update(const Ground& world, const FrameTime& frame_time, const KeyMap& keys);
    void draw(GraphicContext& gc);
    void on_glass_hit();
    void read_flip_input(const KeyMap& keys);
    void set_angle(float radians);

    Sprite* current_sprite = nullptr;
    std::unique_ptr<Sprite> running_sprite, boosting_sprite, charging_sprite, gliding_sprite, tumbling_sprite,
        trail_sprite;
    PlayerState state = PlayerState::Running;
    float x = 215;
    float y = screen_height;
    float vy = 0;
    float angle = 0;
    float charge = 0;
    bool boosting = false;
    bool airborne = false;
    bool flipping = false;
    std::int32_t flip_dir = 0;  // no_flip, backward_flip or forward_flip
    float flip_start_angle = 0;
    bool flying = false;
    float air_time = 0;
    std::int32_t trail_level = 0;
    std::unique_ptr<Sprite> boost_outline, boost_fill, boost_top, boost_sheen, boost_word;

private:
    void load_boost_meter(GraphicContext& gc);
    void switch_animation(Sprite* next);  // keeps the frame index
    void start_tumble();                  // the tumble from its first frame

    // The steps of update, in the order it takes them.
    void start_flying_on_double_tap(const Ground& world, const KeyMap& keys);
    bool fly(const Ground& world, float dt, int ms, const KeyMap& keys);
    void end_finished_tumble();
    void flip(float dt, const KeyMap& keys);
    void charge_and_boost(float dt, const KeyMap& keys);
    void steer_in_air(float dt, const KeyMap& keys);
    void leave_trail_on_climb();
    void take_off(const Ground& world);
    void fall(float dt);
    void meet_ground(const Ground& world);
    void land(const SurfaceInfo& ground);
    void pick_animation();
    void animate(int ms);
};
