// A whole run, headless: the start-up of the main function against an offscreen context and a
// hand-driven sound, the menus by mouse, then a scripted play to the end of the song and beyond —
// charge, boost, jumps, flips, flying, pause, seeks, speed keys, slow motion, every debug view and
// both skies — and the high-score file it leaves, read back as a second run would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "level/world.h"
#include "menus/menus.h"
#include "platform/graphic_context.h"
#include "platform/input_device.h"
#include "platform/key_codes.h"
#include "platform/sound_engine.h"
#include "platform/sound_headless.h"
#include "platform/system_clock.h"
#include "player/high_score.h"
#include "player/player.h"
#include "player/score.h"
#include "shell/common/dev_settings.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"
#include "shell/common/song_over.h"
#include "shell/frames.h"
#include "shell/start_up.h"
#include "support/test_pictures.h"
#include "tools/song_synth/song_synth.h"

namespace fs = std::filesystem;

namespace {

constexpr double frame_ms = 1000.0 / 60.0;

// A working directory whose data/ links to the game's assets but keeps its own high-score file.
struct RunDirectory {
    fs::path root = fs::temp_directory_path() / ("quenvale-playthrough-" + std::to_string(::getpid()));
    fs::path previous = fs::current_path();
    RunDirectory()
    {
        fs::remove_all(root);
        fs::create_directories(root / "data");
        for (const auto& entry : fs::directory_iterator(fs::path(QUENVALE_SOURCE_DIR) / "data"))
            if (entry.path().filename() != "highscores")
                fs::create_symlink(entry.path(), root / "data" / entry.path().filename());
        fs::current_path(root);
    }
    ~RunDirectory()
    {
        fs::current_path(previous);
        fs::remove_all(root);
    }
};

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Which keys are held in a frame of the script.
struct Script {
    std::map<int, std::vector<std::pair<int, int>>> holds;  // key → [first frame, last frame] spans
    void hold(int key, int from, int frames) { holds[key].push_back({from, from + frames - 1}); }
    void tap(int key, int at) { hold(key, at, 3); }
    void double_tap(int key, int at)
    {
        tap(key, at);
        tap(key, at + 6);
    }  // 100 ms apart
    bool held(int key, int frame) const
    {
        const auto spans = holds.find(key);
        if (spans == holds.end()) return false;
        for (auto [from, to] : spans->second)
            if (frame >= from && frame <= to) return true;
        return false;
    }
};

}  // namespace

TEST(Playthrough, AScriptedRunPlaysToTheEndAndItsScoreIsStoredAndReadBack)
{
    RunDirectory run;
    const std::string music_path = (run.root / "play through.wav").string();
    // A steady tone with a drum hit every two seconds: calm ground to fly over, and planes to meet.
    song_synth::SongPlan song = song_synth::tone_song(40.0, 220.0, 0.3);
    for (double t = 1.0; t < 40.0; t += 2.0) song.hits.push_back({t, song_synth::HitKind::kick, 120.0, 0.9, 0.08});
    song_synth::write_song(music_path, song, song_synth::SampleDepth::s16);

    double clock_ms = 0;
    system_clock::set_time_source([&] { return static_cast<std::uint32_t>(clock_ms); });

    // Start-up, as the main function does it.
    SoundEngine engine;
    analyse_song(engine, music_path);

    GraphicContext gc = GraphicContext::offscreen();
    InputDevice keyboard, mouse;
    KeyMap keys;
    build_menus(gc);
    draw_menus(gc, true);
    std::unique_ptr<Sound> sound = make_headless_sound(music_path, true);
    const float song_length = static_cast<float>(sound->get_play_length() / 1000.0);
    ASSERT_GT(song_length, 39.9f);
    Game game(gc, song_length);
    World& world = game.world;
    Player& player = game.player;
    FrameTime& frame_time = game.frame_time;
    load_high_score(music_path);
    EXPECT_EQ(high_score, 0);

    // The menus: into the tutorial, back, then play. A press is held over a few frames.
    const struct {
        int x, y, frames;
        bool down;
    } mouse_script[] = {
        {5, 700, 3, false},  {800, 180, 3, true}, {800, 180, 2, false},  // tutorial
        {100, 80, 3, true},  {5, 700, 3, false},                         // back
        {500, 180, 1, true},                                             // play
    };
    TitleOutcome outcome = TitleOutcome::stay;
    for (const auto& step : mouse_script) {
        for (int i = 0; i < step.frames && outcome == TitleOutcome::stay; ++i) {
            mouse.set_position(step.x, step.y);
            mouse.set_key(key_code::mouse_left, step.down);
            outcome = run_title_frame(gc, keys, keyboard, mouse);
            clock_ms += frame_ms;
        }
    }
    ASSERT_EQ(outcome, TitleOutcome::play);
    EXPECT_TRUE(sound->get_is_paused()) << "the song must not play in the menus";
    sound->set_is_paused(false);

    Script script;
    script.hold(key_code::space, 60, 90);  // charge 1.5 s, then boost
    script.hold(key_code::space, 360, 90);
    for (int at : {400, 1000, 1600}) {
        script.hold(key_code::left, at, 20);          // nose up in the air
        script.double_tap(key_code::right, at + 40);  // flip forward
        script.double_tap(key_code::left, at + 90);   // flip backward
        script.tap(key_code::left, at + 130);         // a single tap stops the flip
    }
    script.double_tap(key_code::space, 500);  // fly, where the ground is calm
    script.tap(key_code::f9, 200);            // slow motion on
    script.tap(key_code::f10, 210);
    script.tap(key_code::f11, 220);
    script.tap(key_code::f12, 230);
    script.tap(key_code::digit_1, 500);
    script.tap(key_code::digit_2, 520);
    script.tap(key_code::digit_8, 540);
    script.tap(key_code::digit_7, 560);
    script.tap(key_code::p, 800);          // pause …
    script.tap(key_code::p, 900);          // … and resume
    script.tap(key_code::digit_0, 1100);   // seek forward 10 s
    script.tap(key_code::digit_9, 1300);   // and back
    script.hold(key_code::f2, 1400, 120);  // the lights backdrop
    script.hold(key_code::f1, 1700, 2);    // the day sky again
    script.tap(key_code::f9, 1800);        // slow motion off

    GameFrameContext frame{gc, keys, keyboard, sound.get(), frame_time, world, player, music_path};
    int frames_after_end = 0, frames = 0;
    std::uint32_t paused_at = 0;
    for (; frames < 20000 && frames_after_end < 120; ++frames) {
        for (const auto& [key, spans] : script.holds) keyboard.set_key(key, script.held(key, frames));
        ASSERT_TRUE(run_game_frame(frame)) << "nothing in the script presses Esc";
        if (frames == 805) paused_at = sound->get_play_position();
        if (frames == 895) {
            EXPECT_EQ(sound->get_play_position(), paused_at) << "pause holds the clock";
        }
        advance_headless_sound(*sound, frame_ms);
        clock_ms += frame_ms;
        if (song_over) ++frames_after_end;
    }
    system_clock::set_time_source({});

    ASSERT_TRUE(song_over) << "the song did not end within " << frames << " frames";
    EXPECT_TRUE(sound->is_finished());
    EXPECT_TRUE(show_debug_text && show_spectrum_view && show_envelope_view);
    EXPECT_FALSE(slow_motion_enabled);
    EXPECT_FLOAT_EQ(visible_seconds, 4.0f);
    test_pictures::keep(gc, "playthrough_final.png");

    // Boosting and then flying through the planes on calm ground scores; the run beats the stored 0,
    // so the file holds exactly one record of it.
    EXPECT_GT(score, 0);
    const fs::path file = run.root / "data" / "highscores";
    EXPECT_EQ(read_file(file), music_path + "\n" + std::to_string(score) + "\n");

    // A second run reads the stored score back.
    high_score = 0;
    load_high_score(music_path);
    EXPECT_EQ(high_score, score);
}
