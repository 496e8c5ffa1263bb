/*
 * Decodes the song on a worker thread while the main thread goes on, then builds the game's parts.
 * SongAnalysis starts the thread in its constructor. wait_for polls whether the thread has ended
 * under a mutex and condition variable. wait joins it, then returns the length or rethrows the
 * thread's error.
 */
#include "shell/start_up.h"

#include "analysis/envelope.h"
#include "platform/sound_engine.h"
#include "platform/startup_stamp.h"

namespace {
// Songs are always decoded whole; the threshold only says so to the sound library.
constexpr std::int64_t forced_streaming_threshold = 104857600;  // 100 MiB
}  // namespace

double analyse_song(SoundEngine& engine, const std::string& music_path)
{
    SoundSource* source = engine.add_sound_source_from_file(music_path, StreamMode::no_streaming, false);
    source->set_forced_streaming_threshold(forced_streaming_threshold);
    build_envelope(*source);
    const double decoded_seconds = source->get_play_length() / 1000.0;
    engine.remove_sound_source(source);
    return decoded_seconds;
}

SongAnalysis::SongAnalysis(SoundEngine& engine, const std::string& music_path)
    : thread_([this, &engine, music_path] {
          stamp_startup_step(StartupStep::decode_started);
          try {
              // Any exception is kept for wait() to rethrow on the main thread; an exception
              // escaping a thread's function would end the program.
              seconds_ = analyse_song(engine, music_path);
              stamp_startup_step(StartupStep::decode_ended);
          } catch (...) {
              error_ = std::current_exception();
          }
          // ended_ is written under the same mutex that wait_for's predicate reads it under, so
          // the signal cannot slip in between the check and the sleep.
          const std::lock_guard<std::mutex> lock(mutex_);
          ended_ = true;
          ended_signal_.notify_all();
      })
{}

SongAnalysis::~SongAnalysis()
{
    if (thread_.joinable()) thread_.join();
}

bool SongAnalysis::wait_for(std::chrono::milliseconds most)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return ended_signal_.wait_for(lock, most, [this] { return ended_; });
}

double SongAnalysis::wait()
{
    // Joining makes seconds_ and error_, written without the lock, visible here; a later call
    // finds the thread joined and returns or throws the same again.
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(error_);
    return seconds_;
}

// Members are built in declaration order, so curve exists before the world that takes it.
Game::Game(GraphicContext& gc, float song_length) : curve(), world(gc, song_length, curve), player(gc) {}
