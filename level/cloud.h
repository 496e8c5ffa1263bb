// cloud.h — one drifting cloud of the day sky.
#pragma once
#include <cstdint>
#include "platform/screen_size.h"

struct Cloud {
    float x = screen_width;  // born at the right edge
    float y = 0;
    float speed = 0;
    std::int32_t image_index = 0;
};
