// cloud.h — one drifting cloud of the day sky.
#pragma once
#include <cstdint>

struct Cloud {
    float x = 1024;
    float y = 0;
    float speed = 0;
    std::int32_t image_index = 0;
};
