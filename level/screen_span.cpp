#include "level/screen_span.h"

#include "shell/dev_keys.h"

namespace {
constexpr float fallback_visible_seconds = 0.25f;
}

float effective_visible_seconds()
{
    // Negated so that a NaN falls back as well.
    if (!(visible_seconds > 0)) return fallback_visible_seconds;
    return visible_seconds;
}
