// sound_headless.h — a Sound with no audio device, driven by hand: its time moves only when
// advance_headless_sound() is called, and exactly that much audio is played. For tests of
// everything that reads the game clock (pause, seek, speed, the end of the song).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound_engine.h"

class DecodedSong;

// Decodes the file like the engine does; throws PlatformError as the engine does.
std::unique_ptr<Sound> make_headless_sound(const std::string& path, bool start_paused = true);
std::unique_ptr<Sound> make_headless_sound(std::shared_ptr<const DecodedSong> song, bool start_paused = true);
// A song from interleaved 16-bit values; rate and channels must be positive.
std::unique_ptr<Sound> make_headless_sound(std::vector<std::int16_t> samples, int channels, int sample_rate,
                                           bool start_paused = true);
// A silent song of the given length, for tests that need only a clock.
std::unique_ptr<Sound> make_headless_sound_of_length(std::uint32_t length_ms, int sample_rate = 44100,
                                                     bool start_paused = true);

// Moves the sound's time on by ms of real time (not song time: at speed 2, 100 ms plays 200 ms
// of song). Only for sounds made here; others are left alone.
void advance_headless_sound(Sound& sound, double ms);
