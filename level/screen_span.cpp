#include "level/screen_span.h"

#include "shell/common/dev_settings.h"

float effective_visible_seconds()
{
    // Negated so that a NaN falls back as well.
    if (!(visible_seconds > 0)) return min_visible_seconds;
    return visible_seconds;
}
