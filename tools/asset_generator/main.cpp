// generate_assets <data-dir> — redraws every image of the game into the given directory.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/asset_generator/art.h"

int main(int argc, char** argv)
{
    // Anything but exactly one argument prints usage and returns 2, distinct from the 1 returned
    // for a drawing failure.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data-directory>\n", argv[0]);
        return 2;
    }
    // The slash is added here because the drawing steps append relative paths such as "hill.png"
    // straight onto dir.
    const std::string dir = std::string(argv[1]) + "/";
    try {
        art::draw_pimber_animations(dir);
        art::draw_glass_frames(dir);
        art::draw_day_sky(dir);
        art::draw_hill_texture(dir);
        art::draw_lights(dir);
        art::draw_words(dir);
        art::draw_boost_meter(dir);
        art::draw_menu_buttons(dir);
        art::draw_menu_screens(dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "generate_assets: %s\n", e.what());
        return 1;
    }
    return 0;
}
