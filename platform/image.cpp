// image.cpp — still pictures: loaded once, drawn whole or in part through the graphic context.
#include "platform/image.h"

#include "platform/graphic_context.h"

Image::Image(GraphicContext& gc, const std::string& path)
{
    PixelBuffer pixels = load_pixel_buffer(path);
    // The texture is made while the buffer is still mutable and in this frame; once wrapped as
    // const below, keep_as_texture could no longer reach it.
    gc.keep_as_texture(pixels);
    pixels_ = std::make_shared<const PixelBuffer>(std::move(pixels));
}

Image::Image(const std::string& path) : pixels_(std::make_shared<const PixelBuffer>(load_pixel_buffer(path))) {}

Image::Image(PixelBuffer pixels)
{
    // A null buffer leaves pixels_ empty, so is_null holds, the size reads 0 and both draws return
    // early.
    if (!pixels.is_null()) pixels_ = std::make_shared<const PixelBuffer>(std::move(pixels));
}

int Image::get_width() const { return pixels_ ? pixels_->width() : 0; }

int Image::get_height() const { return pixels_ ? pixels_->height() : 0; }

void Image::draw(GraphicContext& gc, float x, float y) const
{
    if (!pixels_) return;
    const float w = float(pixels_->width()), h = float(pixels_->height());
    // Drawn at its own size: a 32 by 16 picture at (10, 5) fills 10, 5 to 42, 21, tinted by
    // colour_, whose alpha set_alpha changes.
    gc.draw_pixels(*pixels_, Rectf{0, 0, w, h}, Rectf{x, y, x + w, y + h}, colour_);
}

void Image::draw(GraphicContext& gc, const Rectf& src, const Rectf& dest) const
{
    if (!pixels_) return;
    gc.draw_pixels(*pixels_, src, dest, colour_);
}
