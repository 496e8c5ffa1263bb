// The sky step of the world update: "F1"/"F2" choose the day sky or the lights backdrop, and the
// day sky's clouds are made, drifted and dropped.
#include "level/world.h"
#include "shell/common/frame_time.h"
#include "shell/common/key_map.h"
#include "shell/common/random.h"

namespace {
constexpr std::size_t most_clouds = 5;
constexpr float new_cloud_chance = 0.1f;
}  // namespace

void World::update_sky(const KeyMap& keys, const FrameTime& frame_time)
{
    // Acts in every frame the key is held; "F1" wins when both are.
    if (keys.is_down("F1")) {
        sky_mode = day_sky;
    } else if (keys.is_down("F2")) {
        sky_mode = lights_sky;
        lights.skip_next_update = true;
    }

    if (sky_mode == lights_sky) {
        // The lights keep their own clock, on the song time; the clouds wait where they are.
        lights.update(frame_time.t);
        return;
    }

    if (clouds.size() < most_clouds && random_draw() / 32767.0 < new_cloud_chance) {
        Cloud cloud;
        cloud.image_index = random_draw() % 5;
        cloud.x = screen_width;
        cloud.y = static_cast<float>(random_draw() / 32767.0 * 400);
        cloud.speed = static_cast<float>(random_draw() / 32767.0 * 50 + 100);
        clouds.push_back(cloud);
    }

    for (auto cloud = clouds.begin(); cloud != clouds.end();) {
        cloud->x = cloud->x - cloud->speed * frame_time.dt;
        if (cloud->x + cloud_images[cloud->image_index].get_width() <= 0)
            cloud = clouds.erase(cloud);
        else
            ++cloud;
    }
}
