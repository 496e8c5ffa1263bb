// colour.cpp — the named colours, with the channel values the game's pictures were tuned to.
#include "platform/colour.h"

// Channels run from 0 to 1, and the values written as n / 255 come from 8-bit levels, so 128.0f /
// 255.0f is about 0.502. Every named colour has alpha 1.
const Colour Colour::black{0.0f, 0.0f, 0.0f, 1.0f};
const Colour Colour::white{1.0f, 1.0f, 1.0f, 1.0f};
const Colour Colour::red{1.0f, 0.0f, 0.0f, 1.0f};
const Colour Colour::blue{0.0f, 0.0f, 1.0f, 1.0f};
const Colour Colour::green{0.0f, 128.0f / 255.0f, 0.0f, 1.0f};
const Colour Colour::dark_green{0.0f, 100.0f / 255.0f, 0.0f, 1.0f};
const Colour Colour::purple{128.0f / 255.0f, 0.0f, 128.0f / 255.0f, 1.0f};
const Colour Colour::orange{1.0f, 165.0f / 255.0f, 0.0f, 1.0f};
const Colour Colour::salmon{250.0f / 255.0f, 128.0f / 255.0f, 114.0f / 255.0f, 1.0f};
const Colour Colour::ghost_white{248.0f / 255.0f, 248.0f / 255.0f, 1.0f, 1.0f};

// Compares all four channels with exact float equality, so two colours match only when every
// channel holds the same float.
bool operator==(const Colour& a, const Colour& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
