// The pimber's physics and state machine, run once a frame after the world has moved on.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/system_clock.h"
#include "player/ground.h"
#include "player/player.h"
#include "player/score.h"
#include "player/take_off.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"

std::int32_t last_space_tap_ms = 0;
std::int32_t last_left_tap_ms = 0;
std::int32_t last_right_tap_ms = 0;

namespace {

const float pi = static_cast<float>(4 * std::atan(1.0));
const float two_pi = 2 * pi;
const float half_turn = 3.14f;               // a flip's rotation speed and its count unit; not pi
constexpr std::int64_t double_tap_ms = 200;  // inclusive
const float turn_speed = 0.8f;               // rad/s, arrow keys in the air and in fly mode
const float tumble_angle = 1.05f;            // a landing this far off the slope tumbles
const float clean_landing_angle = 0.17f;

std::int32_t now_ms() { return static_cast<std::int32_t>(system_clock::get_time()); }

bool turning_nose_up(const KeyMap& keys) { return keys.is_down("left") || keys.is_down("up"); }
bool turning_nose_down(const KeyMap& keys) { return keys.is_down("right") || keys.is_down("down"); }

}  // namespace

void Player::set_angle(float radians)
{
    angle = radians;
    current_sprite->set_angle(Angle(angle, AngleUnit::radians));
    trail_sprite->set_angle(Angle(angle, AngleUnit::radians));
}

// Switches the shown animation without restarting it, so the stride carries over.
void Player::switch_animation(Sprite* next)
{
    const int frame = current_sprite->get_current_frame();
    current_sprite = next;
    current_sprite->set_frame(frame);
}

void Player::start_tumble()
{
    current_sprite = tumbling_sprite.get();
    current_sprite->restart();
    state = PlayerState::Tumbling;
    current_sprite->set_frame(0);
}

void Player::read_flip_input(const KeyMap& keys)
{
    if (!airborne) return;
    if (keys.was_pressed("left") || keys.was_pressed("up")) {
        const std::int32_t now = now_ms();
        if (std::int64_t{now} - last_left_tap_ms <= double_tap_ms) {
            flip_dir = backward_flip;
            flip_start_angle = angle;
        } else {
            flip_dir = no_flip;
        }
        last_left_tap_ms = now;
    }
    if (keys.was_pressed("right") || keys.was_pressed("down")) {
        const std::int32_t now = now_ms();
        if (std::int64_t{now} - last_right_tap_ms <= double_tap_ms) {
            flip_dir = forward_flip;
            flip_start_angle = angle;
        } else {
            flip_dir = no_flip;
        }
        last_right_tap_ms = now;
    }
}

void Player::update(const Ground& world, const FrameTime& frame_time, const KeyMap& keys)
{
    const float dt = frame_time.dt;
    const int ms = static_cast<int>(dt * 1000);

    start_flying_on_double_tap(world, keys);
    if (flying && fly(world, dt, ms, keys)) return;
    end_finished_tumble();
    flip(dt, keys);
    charge_and_boost(dt, keys);
    steer_in_air(dt, keys);
    leave_trail_on_climb();
    take_off(world);
    fall(dt);
    meet_ground(world);
    pick_animation();
    animate(ms);
}

// Two quick taps of space on calm ground, or over it, take off into fly mode. Every tap counts as
// the first of the next pair, whether or not it started fly mode.
void Player::start_flying_on_double_tap(const Ground& world, const KeyMap& keys)
{
    if (!keys.was_pressed("space")) return;
    const std::int32_t now = now_ms();
    if (std::int64_t{now} - last_space_tap_ms <= double_tap_ms && world.current_point_calm()) flying = true;
    last_space_tap_ms = now;
}

// Fly mode: steer freely, no gravity, no ground, until the calm stretch ends. Returns whether the
// frame ends here; once the ground is no longer calm the pimber is airborne where it is and the
// rest of the update runs in this same frame.
bool Player::fly(const Ground& world, float dt, int ms, const KeyMap& keys)
{
    if (!world.current_point_calm()) {
        flying = false;
        airborne = true;
        return false;
    }
    if (turning_nose_up(keys)) set_angle(angle - turn_speed * dt);
    if (turning_nose_down(keys)) set_angle(angle + turn_speed * dt);
    vy = 500 * std::sin(angle);
    y = y + vy * dt;
    if (state != PlayerState::Gliding) {
        switch_animation(gliding_sprite.get());
        state = PlayerState::Gliding;
    }
    animate(ms);
    airborne = false;
    flipping = false;
    flip_dir = no_flip;
    return true;
}

// A tumble lasts until its animation has played once.
void Player::end_finished_tumble()
{
    if (state == PlayerState::Tumbling && current_sprite->is_finished()) {
        switch_animation(running_sprite.get());
        state = PlayerState::Running;
    }
}

// Double taps start a flip; while it runs the pimber turns half a turn a second and the counters
// show the whole flips made since it started. Only the angle field turns: the sprites are given
// it when the frame is animated.
void Player::flip(float dt, const KeyMap& keys)
{
    read_flip_input(keys);
    flipping = flip_dir == backward_flip || flip_dir == forward_flip;
    if (!flipping) return;

    if (flip_dir == backward_flip)
        angle = angle - half_turn * dt;
    else
        angle = angle + half_turn * dt;
    const float d = angle - flip_start_angle;
    const int k = std::abs(static_cast<int>(std::trunc(d / half_turn)));
    const int n = k <= 1 ? k : k / 2 + 1;
    bool counted = false;
    if (d >= half_turn) {
        forward_flips = n;
        counted = true;
    } else if (d <= -half_turn) {
        backward_flips = n;
        counted = true;
    }
    if (counted) flip_text_pos = {x, y};
}

// Hold space on the ground to charge; let go to boost until the charge is spent. The boost runs,
// and drains, in the air and while tumbling too.
void Player::charge_and_boost(float dt, const KeyMap& keys)
{
    const bool charging = keys.is_down("space") && !airborne && state != PlayerState::Tumbling && !flipping;
    if (charging) {
        boosting = false;
        charge = charge + 6 * dt;
        if (charge > 10) charge = 10;
    } else if (charge > 0) {
        boosting = true;
        charge = charge - 3 * dt;
    } else if (boosting) {
        charge = 0;
        boosting = false;
    }
}

// In the air: turn with the arrows; nose-up lifts a little, nose-down dives hard.
void Player::steer_in_air(float dt, const KeyMap& keys)
{
    if (!airborne || flipping) return;
    air_time = air_time + dt;
    if (turning_nose_up(keys)) set_angle(angle - turn_speed * dt);
    if (turning_nose_down(keys)) set_angle(angle + turn_speed * dt);
    while (angle < -pi) angle = angle + two_pi;
    while (angle > pi) angle = angle - two_pi;
    float r;
    if (angle <= 0)
        r = 0.9f * std::max(angle, -pi / 6) / (-pi / 6);
    else
        r = -10 * std::min(angle, pi / 2) / (pi / 2);
    vy = vy - r * 50 * dt;
}

// Boosting up a steep climb leaves a trail; running up one clears it.
void Player::leave_trail_on_climb()
{
    if (angle < -climb_angle && !airborne) trail_level = boosting ? 1 : 0;
}

// Boosting over a crest launches the pimber along its climb.
void Player::take_off(const Ground& world)
{
    if (boosting && !airborne && is_take_off_crest(world, x, angle)) {
        airborne = true;
        vy = vy + std::sin(angle) * 100 * 3;
        air_time = 0;
    }
}

void Player::fall(float dt)
{
    vy = vy + 75 * dt;
    y = y + vy * dt;
}

// On the ground, or reaching it: the landing that ends a jump, then the pimber stands on the
// ground along its slope.
void Player::meet_ground(const Ground& world)
{
    const SurfaceInfo ground = world.surface_at(x);
    if (!(y >= ground.surface_y + ground.lift || !airborne)) return;
    if (airborne || flipping) land(ground);
    y = ground.surface_y;
    set_angle(ground.slope);
    vy = 0;
}

// Points for a landing along the ground, a tumble for one across it; a hop of under 0.2 s in the
// air does neither.
void Player::land(const SurfaceInfo& ground)
{
    if (air_time >= 0.2f) {
        // The angle the sprites last showed: this frame's flip turn is not in it.
        const float a = Angle(current_sprite->get_angle()).normalize_180().to_radians();
        const float d = a - ground.slope;
        if (-tumble_angle < d && d < tumble_angle) {
            const int points = (-clean_landing_angle < d && d < clean_landing_angle) ? 200 : 50;
            score_popups.push_front({x, y + 20 - 150, points, Colour::dark_green});
            score = score + points;
            show_flip_bonus(true, x, y);
            if (ground.slope > climb_angle) trail_level = trail_level + 1;
        } else {
            show_flip_bonus(false, x, y);
            if (state != PlayerState::Tumbling) start_tumble();
            trail_level = 0;
        }
    }
    airborne = false;
    flipping = false;
    flip_dir = no_flip;
}

// The state follows from the flags, and picks the animation.
void Player::pick_animation()
{
    PlayerState target = state;
    Sprite* target_sprite = current_sprite;
    if (flipping) {
        target = PlayerState::Flipping;
        target_sprite = gliding_sprite.get();
    } else if (airborne) {
        target = PlayerState::Gliding;
        target_sprite = gliding_sprite.get();
    } else if (boosting && state != PlayerState::Tumbling) {
        target = PlayerState::Boosting;
        target_sprite = boosting_sprite.get();
    } else if (state != PlayerState::Tumbling) {
        target = PlayerState::Running;
        target_sprite = running_sprite.get();
    }
    if (target != state) {
        switch_animation(target_sprite);
        state = target;
    }
}

// The animations move on by the frame's whole milliseconds, the trail's whether or not it shows;
// then both sprites show the angle.
void Player::animate(int ms)
{
    current_sprite->update(ms);
    trail_sprite->update(ms);
    set_angle(angle);
}
