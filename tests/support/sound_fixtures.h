// sound_fixtures.h — helpers for the sound tests: a scratch directory, ffmpeg encoding of
// synthesised songs, and measures of a decoded tone (frequency, level).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A fresh directory under the system temp dir, removed with everything in it at the end.
class SoundTempDir {
public:
    SoundTempDir();
    ~SoundTempDir();
    SoundTempDir(const SoundTempDir&) = delete;
    SoundTempDir& operator=(const SoundTempDir&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool ffmpeg_available();
// Runs ffmpeg -y [before_input] -i in [args] out quietly; true when it succeeded.
bool ffmpeg_run(const std::string& args);

// Frequency of a pure tone in one channel from its zero crossings over frames [first, first + count).
double tone_frequency(std::span<const std::int16_t> samples, int channels, int channel, std::int64_t first,
                      std::int64_t count, int sample_rate);
// Root-mean-square value of one channel over frames [first, first + count).
double rms_level(std::span<const std::int16_t> samples, int channels, int channel, std::int64_t first,
                 std::int64_t count);
