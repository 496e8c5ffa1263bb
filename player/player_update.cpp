// The pimber's physics and state machine, run once a frame after the world has moved on.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "level/world.h"
#include "platform/system_clock.h"
#include "player/player.h"
#include "player/score.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"

std::int32_t last_space_tap_ms = 0;
std::int32_t last_left_tap_ms = 0;
std::int32_t last_right_tap_ms = 0;

namespace {

const float pi = static_cast<float>(4 * std::atan(1.0));
const float two_pi = 2 * pi;
const float half_turn = 3.14f;         // a flip's rotation speed and its count unit; not pi
constexpr std::int64_t double_tap_ms = 200;  // inclusive
const float turn_speed = 0.8f;         // rad/s, arrow keys in the air and in fly mode
const float crest_bend = 0.05f;        // rad: how much more the ground 10 px ahead must fall
const float climb_angle = 0.17f;       // steeper than this counts as a climb
const float tumble_angle = 1.05f;      // a landing this far off the slope tumbles
const float clean_landing_angle = 0.17f;

std::int32_t now_ms() { return static_cast<std::int32_t>(system_clock::get_time()); }

bool turning_nose_up(const KeyMap& keys) { return keys.is_down("left") || keys.is_down("up"); }
bool turning_nose_down(const KeyMap& keys) { return keys.is_down("right") || keys.is_down("down"); }

// A world without terrain has no calm ground to fly from.
bool current_point_calm(const World& world)
{
    return world.current_index < world.points.size() && world.points[world.current_index].calm;
}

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
            flip_dir = 1;
            flip_start_angle = angle;
        } else {
            flip_dir = 0;
        }
        last_left_tap_ms = now;
    }
    if (keys.was_pressed("right") || keys.was_pressed("down")) {
        const std::int32_t now = now_ms();
        if (std::int64_t{now} - last_right_tap_ms <= double_tap_ms) {
            flip_dir = 2;
            flip_start_angle = angle;
        } else {
            flip_dir = 0;
        }
        last_right_tap_ms = now;
    }
}

void Player::update(World& world, const FrameTime& frame_time, const KeyMap& keys)
{
    const float dt = frame_time.dt;
    const int ms = static_cast<int>(dt * 1000);

    // 1. Two quick taps of space on calm ground, or over it, take off into fly mode.
    if (keys.was_pressed("space")) {
        const std::int32_t now = now_ms();
        if (std::int64_t{now} - last_space_tap_ms <= double_tap_ms && current_point_calm(world)) flying = true;
        last_space_tap_ms = now;
    }

    // 2. Fly mode: steer freely, no gravity, no ground, until the calm stretch ends.
    if (flying) {
        if (!current_point_calm(world)) {
            flying = false;
            airborne = true;
        } else {
            if (turning_nose_up(keys)) set_angle(angle - turn_speed * dt);
            if (turning_nose_down(keys)) set_angle(angle + turn_speed * dt);
            vy = 500 * std::sin(angle);
            y = y + vy * dt;
            if (state != PlayerState::Gliding) {
                switch_animation(gliding_sprite.get());
                state = PlayerState::Gliding;
            }
            current_sprite->update(ms);
            trail_sprite->update(ms);
            set_angle(angle);
            airborne = false;
            flipping = false;
            flip_dir = 0;
            return;
        }
    }

    // 3. A tumble lasts until its animation has played once.
    if (state == PlayerState::Tumbling && current_sprite->is_finished()) {
        switch_animation(running_sprite.get());
        state = PlayerState::Running;
    }

    // 4. Flip input.
    read_flip_input(keys);
    flipping = flip_dir == 1 || flip_dir == 2;

    // 5. Flip rotation; the counters show the whole flips made since the flip started.
    if (flipping) {
        if (flip_dir == 1)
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

    // 6. Hold space on the ground to charge; let go to boost until the charge is spent.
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

    // 7. In the air: turn with the arrows; nose-up lifts a little, nose-down dives hard.
    if (airborne && !flipping) {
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

    // 8. Boosting up a steep climb leaves a trail.
    if (angle < -climb_angle && !airborne) trail_level = boosting ? 1 : 0;

    // 9. Boosting over a crest launches the pimber along its climb.
    if (boosting && !airborne && angle < -climb_angle) {
        const SurfaceInfo here = world.surface_at(x);
        const SurfaceInfo ahead = world.surface_at(x + 10);
        if (here.slope - ahead.slope < -crest_bend) {
            airborne = true;
            vy = vy + std::sin(angle) * 100 * 3;
            air_time = 0;
        }
    }

    // 10. Gravity.
    vy = vy + 75 * dt;
    y = y + vy * dt;

    // 11. Ground contact, and the landing that ends a jump.
    const SurfaceInfo ground = world.surface_at(x);
    if (y >= ground.surface_y + ground.lift || !airborne) {
        if (airborne || flipping) {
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
            flip_dir = 0;
        }
        y = ground.surface_y;
        set_angle(ground.slope);
        vy = 0;
    }

    // 12. The state follows from the flags, and picks the animation.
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

    // 13, 14. Animate, then show the angle.
    current_sprite->update(ms);
    trail_sprite->update(ms);
    set_angle(angle);
}
