// menu_sprite.h — loads one menu picture as a one-frame sprite anchored at its top left corner.
#pragma once
#include <memory>
#include <string>
#include "platform/sprite.h"

class GraphicContext;

// Reads the image file at path (a full path, data directory included) into a new sprite.
// A missing or unreadable file throws, which ends the run.
std::unique_ptr<Sprite> load_menu_sprite(GraphicContext& gc, const std::string& path);
