/*
 * Canvas owns one ARGB32 cairo image surface and the drawing context made on it. The constructor
 * creates both and the destructor frees them. Each save first creates the path's parent folders
 * and flushes pending drawing. PNG files are written by cairo; JPEG files are written row by row
 * through libjpeg. Any failure throws std::runtime_error.
 */
#include "tools/asset_generator/canvas.h"

#include <jpeglib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_))
{
    // Only the surface's status is checked, after cr_ has already been made from it.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a drawing surface");
}

Canvas::~Canvas()
{
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void make_parent_directories(const std::string& path)
{
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, so no folder is created for it.
    if (!parent.empty()) std::filesystem::create_directories(parent);
}

void Canvas::save_png(const std::string& path) const
{
    make_parent_directories(path);
    // Flushing makes all pending drawing reach the pixel data before it is read.
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void Canvas::save_jpeg(const std::string& path, int quality) const
{
    make_parent_directories(path);
    cairo_surface_flush(surface_);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    // cairo keeps premultiplied native-endian ARGB; the backdrop is opaque, so this is plain RGB.
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> row(static_cast<size_t>(width_) * 3);
    for (int y = 0; y < height_; ++y) {
        // Rows may be padded, so each row starts at y * stride, not y * width * 4.
        const auto* pixels = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x) {
            const uint32_t p = pixels[x];
            // Each pixel is one native-order 32-bit value with red in bits 16..23, green in 8..15
            // and blue in 0..7; the alpha byte is dropped. For example, 0xFFFF8000 becomes 255,
            // 128, 0.
            row[x * 3 + 0] = static_cast<unsigned char>(p >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(p >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing can fail when buffered bytes cannot be written, so that failure is reported too.
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
