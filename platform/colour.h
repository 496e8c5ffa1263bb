// colour.h — an RGBA colour with float channels in 0…1, and the named colours the game draws with.
#pragma once

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    static const Colour black;
    static const Colour white;
    static const Colour red;
    static const Colour blue;
    static const Colour green;        // (0, 128/255, 0)
    static const Colour dark_green;   // (0, 100/255, 0)
    static const Colour purple;       // (128/255, 0, 128/255)
    static const Colour orange;       // (1, 165/255, 0)
    static const Colour salmon;       // (250/255, 128/255, 114/255)
    static const Colour ghost_white;  // (248/255, 248/255, 1)
};

bool operator==(const Colour& a, const Colour& b);
