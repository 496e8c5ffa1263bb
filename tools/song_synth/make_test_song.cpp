// make_test_song — writes a synthesised song to a file, for trying the game and for fixtures.
//   make_test_song OUT [--length S] [--rate HZ] [--channels N] [--depth 8|16|24|32|float]
//                      [--kind demo|tone|silence] [--frequency HZ] [--amplitude A]
// The file kind follows OUT's extension: .wav, .aif/.aiff or .flac.
#include "tools/song_synth/song_synth.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Prints the synopsis to stderr and returns 2, so every rejected argument can end main with
// `return usage()` and exit status 2.
int usage()
{
    std::fprintf(stderr,
                 "usage: make_test_song OUT [--length S] [--rate HZ] [--channels N]\n"
                 "                          [--depth 8|16|24|32|float] [--kind demo|tone|silence]\n"
                 "                          [--frequency HZ] [--amplitude A]\n");
    return 2;
}

// Checks the size first so compare never starts before index 0; for example "a.flac" (6
// characters) against ".flac" (5) compares from index 1.
bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace song_synth;
    if (argc < 2) return usage();
    const std::string out = argv[1];
    double length = 30, frequency = 440, amplitude = 0.5;
    int rate = 44100, channels = 2;
    std::string depth_text = "16", kind = "demo";
    // Options come in flag and value pairs, so i moves on by two for each flag.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // A flag with nothing after it is rejected before argv is read past its end.
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        // atof and atoi give 0 for text that is not a number, so "--rate x" becomes 0 and the
        // range check below rejects it.
        if (arg == "--length")
            length = std::atof(value.c_str());
        else if (arg == "--rate")
            rate = std::atoi(value.c_str());
        else if (arg == "--channels")
            channels = std::atoi(value.c_str());
        else if (arg == "--depth")
            depth_text = value;
        else if (arg == "--kind")
            kind = value;
        else if (arg == "--frequency")
            frequency = std::atof(value.c_str());
        else if (arg == "--amplitude")
            amplitude = std::atof(value.c_str());
        else
            return usage();
    }
    SampleDepth depth;
    if (depth_text == "8")
        depth = SampleDepth::u8;
    else if (depth_text == "16")
        depth = SampleDepth::s16;
    else if (depth_text == "24")
        depth = SampleDepth::s24;
    else if (depth_text == "32")
        depth = SampleDepth::s32;
    else if (depth_text == "float")
        depth = SampleDepth::f32;
    else
        return usage();
    // Any extension other than .flac, .aif or .aiff is written as WAV.
    FileKind file_kind = FileKind::wav;
    if (ends_with(out, ".flac"))
        file_kind = FileKind::flac;
    else if (ends_with(out, ".aif") || ends_with(out, ".aiff"))
        file_kind = FileKind::aiff;
    // A length of 0 is allowed and writes a file with no frames.
    if (length < 0 || rate <= 0 || channels <= 0) return usage();

    SongPlan plan;
    if (kind == "demo")
        plan = demo_song(length, rate, channels);
    else if (kind == "tone")
        plan = tone_song(length, frequency, amplitude, rate, channels);
    else if (kind == "silence") {
        // With no tones, hits, loudness or noise floor set, every sample renders as 0.
        plan.length_s = length;
        plan.sample_rate = rate;
        plan.channels = channels;
    } else
        return usage();
    // write_song reports failures with std::exception; they are printed and give exit status 1.
    try {
        write_song(out, plan, depth, file_kind);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_test_song: %s\n", e.what());
        return 1;
    }
    return 0;
}
