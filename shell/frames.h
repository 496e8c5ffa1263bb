// frames.h — one frame of the title loop and one of the game loop, in their fixed order.
// The main function runs them against the window; a test can run them against an offscreen context.
#pragma once
#include <string>

class GraphicContext;
class InputDevice;
class KeyMap;
class Player;
class Sound;
class World;
struct FrameTime;

enum class TitleOutcome { stay, play, quit };

// Keys, menus, drawing; the caller shows the frame only when the outcome is `stay`.
TitleOutcome run_title_frame(GraphicContext& gc, KeyMap& keys, const InputDevice& keyboard, const InputDevice& mouse);

struct GameFrameContext {
    GraphicContext& gc;
    KeyMap& keys;
    const InputDevice& keyboard;
    Sound* sound;
    FrameTime& frame_time;
    World& world;
    Player& player;
    const std::string& music_path;
};

// Returns false when Esc ends the game; the caller shows the frame only when it returns true.
bool run_game_frame(GameFrameContext& frame);
