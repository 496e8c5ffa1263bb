// glass_plane.h — one glass plane standing on the terrain, intact or shattering, and the template
// every plane is copied from.
#pragma once
#include <cstdint>
#include <memory>
#include "platform/sprite.h"

class GraphicContext;

struct GlassPlane {
    // The values of state.
    static constexpr std::int32_t intact = 0;
    static constexpr std::int32_t shattered = 1;

    Sprite sprite;
    std::int32_t state = intact;
    std::uint32_t point_index = 0;
    float y = 0;
};

// The sprite every plane is copied from; built by the world, deleted at exit.
extern std::unique_ptr<Sprite> glass_template;

// Five frames of 90 ms from glass/glass0.png … glass4.png, bottom-left aligned at (−90, 75), played once.
// Replaces (and deletes) any template built before.
void init_glass_template(GraphicContext& gc);

// Whether the pimber's draw point (px, py) meets a plane drawn at (gx, gy), all in whole pixels.
// The bounds are open on every side.
bool pimber_meets_plane(std::int32_t px, std::int32_t py, std::int32_t gx, std::int32_t gy);
