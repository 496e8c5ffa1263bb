// rect.h — an axis-aligned rectangle given by its edges, as the drawing calls take it.
#pragma once

struct Rectf {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};
