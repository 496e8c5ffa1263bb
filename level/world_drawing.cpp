// Painting the level in painter's order: sky, far and mid layers, clouds, terrain, glass planes,
// the fly hint and, once the song is over, the final score.
#include <limits>

#include "level/parallax_layer.h"
#include "level/screen_span.h"
#include "level/terrain_strips.h"
#include "level/world.h"
#include "platform/font.h"
#include "platform/graphic_context.h"
#include "platform/screen_size.h"
#include "player/score.h"
#include "shell/common/number_to_string.h"
#include "shell/common/song_over.h"

namespace {
constexpr float far_layer_factor = 0.2f;
constexpr float mid_layer_factor = 0.6f;
constexpr float fly_hint_from_s = 20;

void draw_layer(GraphicContext& gc, const Image& image, float offset, float vertical_offset)
{
    for (const ImageDraw& part : layer_draws(offset, vertical_offset)) image.draw(gc, part.src, part.dest);
}

void draw_final_score(GraphicContext& gc, const Font& font, const World& world)
{
    world.final_score_word.draw(gc, 300, 100);
    font.draw_text(gc, 450, 120, number_to_string(score), score >= 0 ? Colour::dark_green : Colour::red);
    world.esc_word.draw(gc, 300, 350);
}
}  // namespace

void World::draw(GraphicContext& gc)
{
    static const Font final_score_font(gc, "Tahoma", 20);

    if (sky_mode == lights_sky)
        lights.draw(gc);
    else
        background_image.draw(gc, 0, 0);

    // Without terrain there is no scroll position: the sky alone, and the final score at the end.
    if (current_index < points.size()) {
        const float span = effective_visible_seconds();
        const float k = screen_width / span;
        const float tc = points[current_index].time;

        // The far layer rises by up to 20 px as the camera lifts; the sea stays put.
        draw_layer(gc, cloud_layer_image, layer_offset(tc, k, far_layer_factor), (1 - camera_lift / 400) * 20);
        draw_layer(gc, sea_image, layer_offset(tc, k, mid_layer_factor), 0);

        if (sky_mode == day_sky)
            for (const Cloud& cloud : clouds) cloud_images[cloud.image_index].draw(gc, cloud.x, cloud.y + camera_lift);

        for (const ImageDraw& strip : terrain_strips(*this, k, span, camera_lift))
            hill_image.draw(gc, strip.src, strip.dest);

        for (const GlassPlane* plane : glass_planes) {
            const float x = screen_x_of(plane->point_index);
            if (x == no_screen_position) continue;
            plane->sprite.draw(gc, x, plane->y);
            draw::box(gc, x, plane->y, x + 1, plane->y + 1, Colour::blue);
        }

        if (points[current_index].calm && camera_lift == 0 && time >= fly_hint_from_s) to_fly_word.draw(gc, 300, 100);
    }

    if (song_over) draw_final_score(gc, final_score_font, *this);
}
