// load_animation.h — builds one of the pimber's eight-frame animations from its data folder.
#pragma once
#include <memory>
#include <string>
#include "platform/sprite.h"

class GraphicContext;

// Frames folder + "1.png" … "8.png" under the data directory, 90 ms each, looping, anchored so the
// draw point is the frame's pixel (70, 122) and the sprite turns about its pixel (70, 90).
std::unique_ptr<Sprite> load_animation(const std::string& folder, GraphicContext& gc);
