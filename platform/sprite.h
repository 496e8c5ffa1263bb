// sprite.h — an animation: frames shared between clones, playback state per sprite.
// Knows nothing of textures, so game rules can be tested without a window.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/angle.h"
#include "platform/colour.h"
#include "platform/pixel_buffer.h"

class GraphicContext;

// Where a sprite is anchored: the corner or middle of its frame.
enum class Origin {
    top_left,
    top_center,
    top_right,
    center_left,
    center,
    center_right,
    bottom_left,
    bottom_center,
    bottom_right,
};

class SpriteDescription {
public:
    void add_frame(const PixelBuffer& frame);
    void add_frame(PixelBuffer&& frame);
    const std::vector<std::shared_ptr<const PixelBuffer>>& frames() const { return frames_; }

private:
    std::vector<std::shared_ptr<const PixelBuffer>> frames_;
};

class Sprite {
public:
    Sprite() = default;                                     // empty: no frames, draws nothing
    explicit Sprite(const SpriteDescription& description);  // 0 ms delay per frame, looping
    Sprite(GraphicContext& gc, const SpriteDescription& description) : Sprite(description) { (void)gc; }

    // Same frames (shared pictures), delays, alignment, hotspot, angle, scale, colour and
    // play-loop setting, restarted, with its own animation state.
    Sprite clone() const;

    // Animation
    void set_delay(int ms);  // every frame
    void set_frame_delay(int frame, int ms);
    void set_play_loop(bool loop);
    bool get_play_loop() const { return loop_; }
    // Advances by elapsed ms; a non-looping sprite finishes past its last frame and then draws nothing.
    void update(int elapsed_ms);
    void restart();
    bool is_finished() const { return finished_; }
    int get_current_frame() const { return current_frame_; }
    void set_frame(int frame);  // clamped to the last frame
    int get_frame_count() const;

    // Placement
    void set_alignment(Origin origin, int offset_x = 0, int offset_y = 0);
    void set_rotation_hotspot(Origin origin, int offset_x = 0, int offset_y = 0);
    void set_angle(Angle angle);  // kept as degrees in [0°, 360°)
    Angle get_angle() const { return angle_; }
    void set_scale(float sx, float sy);
    float get_scale_x() const { return scale_x_; }
    float get_scale_y() const { return scale_y_; }
    void set_alpha(float alpha);
    float get_alpha() const { return colour_.a; }
    void set_color(const Colour& c) { colour_ = c; }
    const Colour& get_color() const { return colour_; }

    int get_width() const;  // of the current frame
    int get_height() const;
    bool is_null() const;

    void draw(GraphicContext& gc, float x, float y) const;
    void draw(GraphicContext& gc, int x, int y) const { draw(gc, float(x), float(y)); }

    // Geometry of a draw at (x, y), for drawing and for tests: the frame's top-left corner on screen
    // and the point it turns about.
    struct Placement {
        float left, top, width, height, pivot_x, pivot_y, angle_degrees;
    };
    Placement placement_at(float x, float y) const;
    const PixelBuffer* current_frame_pixels() const;

private:
    struct Frames {
        std::vector<std::shared_ptr<const PixelBuffer>> pictures;
    };
    std::shared_ptr<const Frames> frames_;
    std::vector<int> delays_;
    bool loop_ = true;
    int current_frame_ = 0;
    int accumulated_ms_ = 0;
    bool finished_ = false;
    Origin align_origin_ = Origin::top_left;
    int align_x_ = 0, align_y_ = 0;
    Origin hotspot_origin_ = Origin::top_left;
    int hotspot_x_ = 0, hotspot_y_ = 0;
    Angle angle_;
    float scale_x_ = 1, scale_y_ = 1;
    Colour colour_{1, 1, 1, 1};
};

// A sprite whose frames are these files, in order (each read with load_pixel_buffer).
// Made for gc, its frames live there as textures only (see GraphicContext::keep_as_texture);
// without one, they keep their pixels and draw in any context.
Sprite load_sprite(GraphicContext& gc, const std::vector<std::string>& frame_paths);
Sprite load_sprite(const std::vector<std::string>& frame_paths);
// A one-frame sprite from one file.
Sprite load_sprite(GraphicContext& gc, const std::string& path);
Sprite load_sprite(const std::string& path);
