// art.h — the drawing routines of every image the game loads, one per family of files.
// Each writes its files under the given data directory; all are deterministic.
#pragma once
#include <string>

namespace art {

void draw_pimber_animations(const std::string& data_dir);  // pimber/<animation>/1..8.png
void draw_glass_frames(const std::string& data_dir);       // glass/glass0..4.png
void draw_day_sky(const std::string& data_dir);            // backgrounds/0.png, clouds.png, sea.png, clouds/2..6.png
void draw_hill_texture(const std::string& data_dir);       // hill.png
void draw_lights(const std::string& data_dir);             // backgrounds/lights-purple.jpg, lights/*.png
void draw_words(const std::string& data_dir);              // text/word_*.png, boost/word.png
void draw_boost_meter(const std::string& data_dir);        // boost/outline, fill, top, sheen
void draw_menu_buttons(const std::string& data_dir);       // menu/cloud_*0/1.png, menu/bubble0/1.png
void draw_menu_screens(const std::string& data_dir);       // title, tutorial picture and keys, credits

}  // namespace art
