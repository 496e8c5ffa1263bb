// graphic_context.h — where the game draws: a window's client area or an offscreen surface.
// Both are real software-or-GPU renderers; the offscreen one lets tests check pixels without a display.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "platform/colour.h"
#include "platform/pixel_buffer.h"
#include "platform/rect.h"
#include "platform/screen_size.h"

class GraphicContext {
public:
    // An offscreen context of the given size (the game's screen by default), rendered in software.
    static GraphicContext offscreen(int width = screen_width, int height = screen_height);
    GraphicContext();  // null: every draw does nothing
    ~GraphicContext();
    GraphicContext(const GraphicContext&);
    GraphicContext& operator=(const GraphicContext&);

    bool is_null() const { return !impl_; }
    int get_width() const;
    int get_height() const;

    void clear(const Colour& colour);

    // The drawing primitives every other platform piece goes through.
    void draw_pixels(const PixelBuffer& pixels, const Rectf& src, const Rectf& dest, const Colour& tint,
                     float angle_degrees = 0, float pivot_x = 0, float pivot_y = 0);
    void draw_line(float x1, float y1, float x2, float y2, const Colour& colour);
    void fill_rect(float x1, float y1, float x2, float y2, const Colour& colour);
    // The closed path through the rectangle's four corners.
    void draw_outline(float x1, float y1, float x2, float y2, const Colour& colour);

    // For a picture that is only ever drawn, never read: makes its texture here and now and frees
    // its RGBA copy, which drawing no longer needs. The picture then draws in this context only.
    // A null context, or one that cannot make the texture, leaves the picture as it is.
    void keep_as_texture(PixelBuffer& pixels);

    // Offscreen inspection: the pixel at (x, y) as 0xRRGGBBAA, and the whole picture.
    std::uint32_t read_pixel(int x, int y) const;
    PixelBuffer read_pixels() const;
    void save_png(const std::string& path) const;
    void save_jpeg(const std::string& path) const;

    struct Impl;
    explicit GraphicContext(std::shared_ptr<Impl> impl);
    Impl* impl() const { return impl_.get(); }

private:
    std::shared_ptr<Impl> impl_;
};

// Lines, box outlines and filled rectangles.
namespace draw {
void line(GraphicContext& gc, float x1, float y1, float x2, float y2, const Colour& colour);
// The outline through the four corners.
void box(GraphicContext& gc, float x1, float y1, float x2, float y2, const Colour& colour);
// With whole numbers, covers columns x1 … x2 − 1 and rows y1 … y2 − 1.
void fill(GraphicContext& gc, float x1, float y1, float x2, float y2, const Colour& colour);
}  // namespace draw
