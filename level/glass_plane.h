// glass_plane.h — one glass plane standing on the terrain, intact or shattering.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/sprite.h"

struct GlassPlane {
    Sprite sprite;
    std::int32_t state = 0;  // 0 intact, 1 shattered
    std::uint32_t point_index = 0;
    float y = 0;
};

// The sprite every plane is copied from; built by the world, deleted at exit.
extern std::unique_ptr<Sprite> glass_template;
