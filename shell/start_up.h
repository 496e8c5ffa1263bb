// start_up.h — the start-up that every whole run takes, in a window or headless: the song decoded
// whole for the analysis, then the terrain curve, the world and the pimber built on it.
#pragma once
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "analysis/peak_spline.h"
#include "level/world.h"
#include "player/player.h"
#include "shell/common/frame_time.h"

class GraphicContext;
class SoundEngine;

// Decodes the song whole without streaming, builds the envelope on it (keeping a share of the
// decoded samples for the spectrum and the player), and removes the sound source again. Returns
// its length in seconds, as decoded.
// Throws PlatformError naming the file when it cannot be read.
double analyse_song(SoundEngine& engine, const std::string& music_path);

// analyse_song on a thread of its own, so that the main thread can make the window meanwhile. The
// engine is the decoding thread's alone until wait() has returned.
class SongAnalysis {
public:
    SongAnalysis(SoundEngine& engine, const std::string& music_path);
    ~SongAnalysis();  // waits for the decode, dropping its error
    SongAnalysis(const SongAnalysis&) = delete;
    SongAnalysis& operator=(const SongAnalysis&) = delete;

    // Waits for the decode; the song's decoded length in seconds, or the decode's error thrown again.
    double wait();
    // Waits at most that long for the decode to end; true once it has (wait() then returns at once).
    bool wait_for(std::chrono::milliseconds most);

private:
    // What the decoding thread writes: made before the thread starts, which is why it comes last.
    double seconds_ = 0;
    std::exception_ptr error_;
    std::mutex mutex_;
    std::condition_variable ended_signal_;
    bool ended_ = false;  // under mutex_
    std::thread thread_;
};

// What the main function's frame owns for the game once the envelope is built: the terrain curve
// through its peaks, the world on that curve, the pimber and the frame clock. Built in that order:
// the world's lights make the run's first random draws.
struct Game {
    Game(GraphicContext& gc, float song_length);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    PeakSpline curve;
    World world;
    Player player;
    FrameTime frame_time{0, 0};
};
