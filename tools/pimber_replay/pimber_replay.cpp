// pimber_replay <song> <out-prefix> [seconds] [max-shots] — plays a song (or, for the song "--hills", a
// synthesised one whose loudness swings hard, so its terrain has steep climbs and sharp crests) on an offscreen picture with a scripted
// player at 60 frames a second of song time, each one the game's own frame, and writes contact sheets <out-prefix>-1.png, -2.png, …
// of the frames where the pimber's state changes, each labelled with the song time, the state and
// the score. Prints one line per event.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "level/world.h"
#include "platform/font.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "platform/key_codes.h"
#include "platform/sound_engine.h"
#include "platform/sound_headless.h"
#include "platform/system_clock.h"
#include "player/high_score.h"
#include "player/player.h"
#include "player/score.h"
#include "player/take_off.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"
#include "shell/common/number_to_string.h"
#include "shell/frames.h"
#include "shell/start_up.h"
#include "tools/song_synth/song_synth.h"

namespace {

const char* state_name(PlayerState s)
{
    switch (s) {
    case PlayerState::Running: return "Running";
    case PlayerState::Boosting: return "Boosting";
    case PlayerState::Gliding: return "Gliding";
    case PlayerState::Tumbling: return "Tumbling";
    case PlayerState::Flipping: return "Flipping";
    }
    return "?";
}

// The scripted player: charges to full and lets go on a steep climb; in the air it takes turns at
// a backward flip, a clean landing and a deliberate nose-dive.
class Autopilot {
public:
    std::vector<int> keys_for(const Player& p, const World& world, int frame)
    {
        std::vector<int> held;
        if (!p.airborne) {
            if (was_airborne_) ++jump_;
            was_airborne_ = false;
            flip_taps_ = 0;
            if (p.state == PlayerState::Tumbling) return held;
            // Keep a full charge in hand until a climb steep enough to launch from.
            if (!p.boosting && (p.charge < 10 || p.angle > -0.2f)) held.push_back(key_code::space);
            return held;
        }
        if (!was_airborne_) jump_start_angle_ = p.angle;
        was_airborne_ = true;
        const float slope = world.surface_at(p.x).slope;
        const int plan = jump_ % 3;
        if (plan == 0) {
            // Backward flip: two taps of "left" three frames apart, then a tap of "right" to stop
            // after one whole turn, then line up with the ground.
            if (flip_taps_ == 0 && p.air_time > 0.1f) {
                held.push_back(key_code::left);
                flip_taps_ = 1;
                tap_frame_ = frame;
                return held;
            }
            if (flip_taps_ == 1 && frame - tap_frame_ == 3) {
                held.push_back(key_code::left);
                flip_taps_ = 2;
                return held;
            }
            if (flip_taps_ == 2 && p.flipping && p.angle - p.flip_start_angle <= -6.2832f) {
                held.push_back(key_code::right);
                flip_taps_ = 3;
                return held;
            }
            if (p.flipping || flip_taps_ == 1) return held;
        }
        if (plan == 2) {
            held.push_back(key_code::down);
            return held;
        }
        if (p.angle < slope - 0.05f) held.push_back(key_code::right);
        if (p.angle > slope + 0.05f) held.push_back(key_code::left);
        return held;
    }

private:
    int jump_ = 0;
    bool was_airborne_ = false;
    int flip_taps_ = 0;
    int tap_frame_ = 0;
    float jump_start_angle_ = 0;
};

// Kicks ten times a second under a loudness that climbs for 1.2 s and drops within 0.3 s.
std::string write_hill_song(double length_s)
{
    song_synth::SongPlan plan;
    plan.length_s = length_s;
    for (double t = 0.05; t < length_s; t += 0.1) plan.hits.push_back({t, song_synth::HitKind::kick, 150, 0.9, 0.05});
    plan.tones.push_back({0, length_s, 440, 0.05, -1});
    for (double t = 0; t < length_s; t += 1.5) {
        plan.loudness.push_back({t, 0.12});
        plan.loudness.push_back({t + 1.2, 1.0});
    }
    const std::string path = "pimber_replay_hills.wav";
    song_synth::write_song(path, plan, song_synth::SampleDepth::s16);
    return path;
}

void downscale_into(const PixelBuffer& frame, PixelBuffer& sheet, int crop_x, int crop_y, int crop_size, int dest_x,
                    int dest_y)
{
    const int half = crop_size / 2;
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const std::uint32_t c = frame.rgba_at(crop_x + 2 * x + dx, crop_y + 2 * y + dy);
                    for (int k = 0; k < 4; ++k) sum[k] += (c >> (24 - 8 * k)) & 0xff;
                }
            std::uint32_t out = 0;
            for (int k = 0; k < 4; ++k) out |= ((sum[k] / 4) & 0xff) << (24 - 8 * k);
            sheet.set_rgba(dest_x + x, dest_y + y, out | 0xff);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <song> <out-prefix> [seconds]\n", argv[0]);
        return 2;
    }
    try {
        const std::string song = std::string(argv[1]) == "--hills" ? write_hill_song(90) : argv[1];
        const std::string out = argv[2];
        const float seconds_to_play = argc > 3 ? std::stof(argv[3]) : 60.0f;

        std::uint32_t clock_ms = 100000;
        system_clock::set_time_source([&] { return clock_ms; });

        SoundEngine engine;
        const float song_length = static_cast<float>(analyse_song(engine, song));
        // A sound that never plays by itself: every frame seeks it to that frame's song time.
        const std::unique_ptr<Sound> sound = make_headless_sound(song, true);
        // A replay is no run of the player's: it leaves the high-score file alone.
        high_score_saved = true;

        GraphicContext gc = GraphicContext::offscreen();
        Game game(gc, song_length);
        World& world = game.world;
        Player& player = game.player;
        const FrameTime& frame_time = game.frame_time;
        KeyMap keys;
        InputDevice keyboard;
        Autopilot pilot;
        GameFrameContext frame{gc, keys, keyboard, sound.get(), game.frame_time, world, player, song};
        Font label_font(gc, "Tahoma", 20);

        const int crop = 640, thumb = crop / 2, columns = 5, rows = 3, per_sheet = columns * rows;
        PixelBuffer sheet(columns * thumb, rows * thumb);
        int shots = 0, sheets = 0;
        const int max_shots = argc > 4 ? std::stoi(argv[4]) : 45;
        float last_shot_t = -10;
        PlayerState last_state = player.state;
        bool last_airborne = false;

        const auto write_sheet = [&] {
            GraphicContext picture = GraphicContext::offscreen(sheet.width(), sheet.height());
            picture.clear(Colour::white);
            const Rectf all{0, 0, float(sheet.width()), float(sheet.height())};
            picture.draw_pixels(sheet, all, all, Colour::white);
            const std::string name = out + "-" + number_to_string(++sheets) + ".png";
            picture.save_png(name);
            std::printf("wrote %s\n", name.c_str());
            sheet = PixelBuffer(columns * thumb, rows * thumb);
        };

        const int frames = static_cast<int>(seconds_to_play * 60);
        int climb_frames = 0, launch_frames = 0;  // steep ground under the pimber, and crests among them
        for (int f = 1; f <= frames && shots < max_shots; ++f) {
            keyboard.release_all_keys();
            for (int code : pilot.keys_for(player, world, f)) keyboard.set_key(code, true);
            const std::uint32_t play_ms = static_cast<std::uint32_t>(f * 1000.0 / 60);
            clock_ms = 100000 + play_ms;
            sound->set_play_position(play_ms);

            const int score_before = score;
            run_game_frame(frame);

            if (!player.airborne && player.angle < -climb_angle) {
                ++climb_frames;
                if (is_take_off_crest(world, player.x, player.angle)) ++launch_frames;
            }
            const bool landed = last_airborne && !player.airborne;
            const bool event = player.state != last_state || landed || score != score_before;
            if (event) {
                std::printf("t=%6.2f  %-9s -> %-9s%s  angle %+.2f  score %d (%+d)\n", frame_time.t,
                            state_name(last_state), state_name(player.state), landed ? "  landed" : "", player.angle,
                            score, score - score_before);
            }
            if (event && frame_time.t - last_shot_t >= 0.3f) {
                last_shot_t = frame_time.t;
                const std::string label = number_to_string(frame_time.t) + " s  " + state_name(player.state) +
                                          (landed ? " (landed)" : "") + "  score " + number_to_string(score);
                label_font.draw_text(gc, 12, 150, label, Colour::black);
                const PixelBuffer picture = gc.read_pixels();
                const int slot = shots % per_sheet;
                downscale_into(picture, sheet, 0, 128, crop, (slot % columns) * thumb, (slot / columns) * thumb);
                if (++shots % per_sheet == 0) write_sheet();
            }
            last_state = player.state;
            last_airborne = player.airborne;
        }
        if (shots % per_sheet != 0) write_sheet();
        std::printf("final score %d after %.1f s; %d frames on climbs steeper than %.2f rad, %d of them at a crest\n",
                    score, frame_time.t, climb_frames, climb_angle, launch_frames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pimber_replay: %s\n", e.what());
        return 1;
    }
    return 0;
}
