// canvas.h — one cairo drawing surface for an asset, and the files it is saved as.
#pragma once
#include <cairo.h>
#include <string>

namespace art {

class Canvas {
public:
    Canvas(int width, int height);  // fully transparent
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Both create the folders of the path as needed; they throw std::runtime_error on failure.
    void save_png(const std::string& path) const;
    void save_jpeg(const std::string& path, int quality) const;  // alpha is dropped

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void make_parent_directories(const std::string& path);

}  // namespace art
