// sprite.cpp — sprite animation and placement; drawing hands the current frame to the graphic context.
#include "platform/sprite.h"

#include <algorithm>

#include "platform/graphic_context.h"

void SpriteDescription::add_frame(const PixelBuffer& frame)
{
    frames_.push_back(std::make_shared<const PixelBuffer>(frame));
}

void SpriteDescription::add_frame(PixelBuffer&& frame)
{
    frames_.push_back(std::make_shared<const PixelBuffer>(std::move(frame)));
}

// Every sprite made from this description shares one immutable frame list. Delays start at 0 per
// frame, and looping is on by default.
Sprite::Sprite(const SpriteDescription& description)
    : frames_(std::make_shared<const Frames>(Frames{description.frames()})), delays_(description.frames().size(), 0)
{}

// The copy shares the frame pictures by pointer but gets its own delays and playback state.
// restart() then puts it back on frame 0, unfinished.
Sprite Sprite::clone() const
{
    Sprite copy = *this;
    copy.restart();
    return copy;
}

int Sprite::get_frame_count() const { return frames_ ? int(frames_->pictures.size()) : 0; }

bool Sprite::is_null() const { return get_frame_count() == 0; }

// Only frames that existed at construction get the delay; the number of delays never changes.
void Sprite::set_delay(int ms) { std::fill(delays_.begin(), delays_.end(), ms); }

// A frame index outside the sprite is ignored.
void Sprite::set_frame_delay(int frame, int ms)
{
    if (frame >= 0 && frame < int(delays_.size())) delays_[std::size_t(frame)] = ms;
}

void Sprite::set_play_loop(bool loop) { loop_ = loop; }

// Advances the animation by the elapsed time: a frame is left only once the accumulated time
// exceeds its delay, so a frame with delay 100 stays for 100 ms and moves on at 101. Finished
// sprites, empty sprites and a zero or negative elapsed time change nothing.
void Sprite::update(int elapsed_ms)
{
    const int count = get_frame_count();
    if (finished_ || count == 0 || elapsed_ms <= 0) return;
    accumulated_ms_ += elapsed_ms;

    if (loop_) {
        int cycle_ms = 0;
        for (int d : delays_) cycle_ms += std::max(d, 0);
        if (cycle_ms == 0) {
            // Frames without any delay: step once per update rather than spinning for ever.
            current_frame_ = (current_frame_ + 1) % count;
            accumulated_ms_ = 0;
            return;
        }
        // Whole cycles bring the sprite back to the same frame; skip them in one go.
        // Each one needs more than the cycle's length accumulated, hence the − 1.
        if (accumulated_ms_ > cycle_ms) accumulated_ms_ -= (accumulated_ms_ - 1) / cycle_ms * cycle_ms;
    }

    // Negative delays count as zero when subtracted. With a non-looping sprite whose delays are
    // all zero, any positive elapsed time runs it straight to finished.
    while (accumulated_ms_ > delays_[std::size_t(current_frame_)]) {
        accumulated_ms_ -= std::max(delays_[std::size_t(current_frame_)], 0);
        if (current_frame_ + 1 < count) {
            ++current_frame_;
        } else if (loop_) {
            current_frame_ = 0;
        } else {
            finished_ = true;  // stays on its last frame and draws nothing from now on
            break;
        }
    }
}

void Sprite::restart()
{
    current_frame_ = 0;
    accumulated_ms_ = 0;
    finished_ = false;
}

void Sprite::set_frame(int frame)
{
    const int last = get_frame_count() - 1;
    // On an empty sprite the frame is clamped to 0.
    current_frame_ = std::clamp(frame, 0, std::max(last, 0));
}

void Sprite::set_alignment(Origin origin, int offset_x, int offset_y)
{
    align_origin_ = origin;
    align_x_ = offset_x;
    align_y_ = offset_y;
}

void Sprite::set_rotation_hotspot(Origin origin, int offset_x, int offset_y)
{
    hotspot_origin_ = origin;
    hotspot_x_ = offset_x;
    hotspot_y_ = offset_y;
}

void Sprite::set_angle(Angle angle) { angle_ = angle.normalize(); }

void Sprite::set_scale(float sx, float sy)
{
    scale_x_ = sx;
    scale_y_ = sy;
}

void Sprite::set_alpha(float alpha) { colour_.a = alpha; }

const PixelBuffer* Sprite::current_frame_pixels() const
{
    // This still returns the current frame once a sprite has finished; only draw() skips finished
    // sprites.
    if (is_null()) return nullptr;
    return frames_->pictures[std::size_t(current_frame_)].get();
}

int Sprite::get_width() const
{
    const PixelBuffer* p = current_frame_pixels();
    return p ? p->width() : 0;
}

int Sprite::get_height() const
{
    const PixelBuffer* p = current_frame_pixels();
    return p ? p->height() : 0;
}

namespace {
// The anchor of an origin within a frame of w × h: 0, w/2 or w across and 0, h/2 or h down.
void anchor_of(Origin origin, float w, float h, float& ax, float& ay)
{
    switch (origin) {
    case Origin::top_left:
        ax = 0;
        ay = 0;
        break;
    case Origin::top_center:
        ax = w / 2;
        ay = 0;
        break;
    case Origin::top_right:
        ax = w;
        ay = 0;
        break;
    case Origin::center_left:
        ax = 0;
        ay = h / 2;
        break;
    case Origin::center:
        ax = w / 2;
        ay = h / 2;
        break;
    case Origin::center_right:
        ax = w;
        ay = h / 2;
        break;
    case Origin::bottom_left:
        ax = 0;
        ay = h;
        break;
    case Origin::bottom_center:
        ax = w / 2;
        ay = h;
        break;
    case Origin::bottom_right:
        ax = w;
        ay = h;
        break;
    }
}
}  // namespace

// Example: a 40 × 20 frame, centre-aligned with no offset, scale 2, drawn at (x, y): the anchor is
// (20, 10), so left = x − 40, top = y − 20, and the size is 80 × 40. A positive offset moves the
// frame right or down by offset × scale.
Sprite::Placement Sprite::placement_at(float x, float y) const
{
    const float w = float(get_width()), h = float(get_height());
    float ax = 0, ay = 0, rx = 0, ry = 0;
    anchor_of(align_origin_, w, h, ax, ay);
    anchor_of(hotspot_origin_, w, h, rx, ry);
    Placement p{};
    p.left = x - (ax - float(align_x_)) * scale_x_;
    p.top = y - (ay - float(align_y_)) * scale_y_;
    p.width = w * scale_x_;
    p.height = h * scale_y_;
    // The pivot is measured from the scaled top-left corner by the same rule as the alignment.
    p.pivot_x = p.left + (rx - float(hotspot_x_)) * scale_x_;
    p.pivot_y = p.top + (ry - float(hotspot_y_)) * scale_y_;
    p.angle_degrees = angle_.to_degrees();
    return p;
}

void Sprite::draw(GraphicContext& gc, float x, float y) const
{
    const PixelBuffer* pixels = current_frame_pixels();
    if (!pixels || finished_) return;
    const Placement p = placement_at(x, y);
    // The whole picture is always the source; scaling comes only from the destination rectangle.
    const Rectf src{0, 0, float(pixels->width()), float(pixels->height())};
    const Rectf dest{p.left, p.top, p.left + p.width, p.top + p.height};
    gc.draw_pixels(*pixels, src, dest, colour_, p.angle_degrees, p.pivot_x, p.pivot_y);
}

Sprite load_sprite(GraphicContext& gc, const std::vector<std::string>& frame_paths)
{
    SpriteDescription description;
    for (const std::string& path : frame_paths) {
        PixelBuffer frame = load_pixel_buffer(path);
        // The context is handed the frame before it is moved into the description.
        gc.keep_as_texture(frame);
        description.add_frame(std::move(frame));
    }
    return Sprite(description);
}

Sprite load_sprite(const std::vector<std::string>& frame_paths)
{
    // A default-built context is used, so the frames keep their pixels.
    GraphicContext none;
    return load_sprite(none, frame_paths);
}

Sprite load_sprite(GraphicContext& gc, const std::string& path)
{
    return load_sprite(gc, std::vector<std::string>{path});
}

Sprite load_sprite(const std::string& path) { return load_sprite(std::vector<std::string>{path}); }
