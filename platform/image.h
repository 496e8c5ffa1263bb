// image.h — a still picture loaded from a file, drawn whole at a point or in part into a rectangle.
#pragma once
#include <memory>
#include <string>
#include "platform/colour.h"
#include "platform/pixel_buffer.h"
#include "platform/rect.h"

class GraphicContext;

class Image {
public:
    Image() = default;  // empty: draws nothing, width 0
    // Throws PlatformError naming the file when it is missing or unreadable.
    // Made for gc, the picture lives there as a texture only (see GraphicContext::keep_as_texture);
    // read from the path alone, it keeps its pixels and draws in any context.
    Image(GraphicContext& gc, const std::string& path);
    explicit Image(const std::string& path);
    explicit Image(PixelBuffer pixels);

    int get_width() const;
    int get_height() const;
    bool is_null() const { return !pixels_; }

    void draw(GraphicContext& gc, float x, float y) const;  // top-left corner at (x, y)
    void draw(GraphicContext& gc, const Rectf& src, const Rectf& dest) const;
    void set_alpha(float a) { colour_.a = a; }

    const PixelBuffer* pixels() const { return pixels_.get(); }

private:
    std::shared_ptr<const PixelBuffer> pixels_;
    Colour colour_{1, 1, 1, 1};
};
