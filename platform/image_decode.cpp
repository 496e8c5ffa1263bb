// image_decode.cpp — PNG through libpng and JPEG through libjpeg, each straight into the picture's
// own storage. Both libraries report errors by a long jump; every place they can jump out of holds
// only plain values, and all that needs releasing lives in the caller's frame.
#include "platform/image_decode.h"

#include <png.h>

// jpeglib.h needs size_t and FILE declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/platform_error.h"

namespace {

// Larger than any picture the game draws by far, and small enough that its pixels fit in memory.
constexpr unsigned largest_side = 16384;

std::vector<unsigned char> read_whole_file(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // errno is saved before the message is built, since those string calls may change it; a
        // zero errno falls back to a plain wording.
        const int error = errno;
        throw PlatformError("cannot open image file '" + path +
                            "': " + (error ? std::generic_category().message(error) : "cannot be read"));
    }
    std::vector<unsigned char> bytes;
    unsigned char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at end of file and on a failed read, so ferror tells the two apart; the
    // file is closed before any throw.
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) throw PlatformError("cannot read image file '" + path + "': " + std::generic_category().message(error));
    return bytes;
}

// ---- PNG -----------------------------------------------------------------------------------------

struct PngJob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    // Bytes already handed to libpng; it never passes size.
    std::size_t read = 0;
    PixelBuffer pixels;
    // One pointer per row into pixels, as png_read_image wants; both live in decode_png's frame,
    // so a long jump leaves nothing of them to destroy.
    std::vector<png_bytep> rows;
    char error[256] = "";
};

void png_from_memory(png_structp png, png_bytep out, png_size_t count)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // Compared as a remaining count so the sum cannot overflow; png_error does not return but ends
    // in png_failed's jump.
    if (count > job->size - job->read) png_error(png, "the file ends in the middle of the picture");
    std::memcpy(out, job->data + job->read, count);
    job->read += count;
}

void png_failed(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    // Copied, cut at 255 characters, so decode_png can still report it after the libpng structs
    // are destroyed.
    std::snprintf(job->error, sizeof job->error, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop the read.
void png_warned(png_structp, png_const_charp) {}

// Every layout becomes 8-bit RGBA: palettes and grey expanded, transparency keys made alpha,
// 16-bit channels cut to their high bytes, an opaque alpha added where there is none.
bool read_png(PngJob* job, png_structp png, png_infop info)
{
    // Nonzero when png_failed jumps back here: the read ends false with its message in job->error.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, job, &png_from_memory);
    // Larger sides are rejected in png_read_info, before any pixels are allocated.
    png_set_user_limits(png, largest_side, largest_side);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int colour_type = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // After the transforms each row must be exactly four bytes a pixel, so rows can point straight
    // into the buffer; width 100 needs 400 bytes.
    if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected pixel layout");

    job->pixels = PixelBuffer(int(width), int(height));
    std::uint8_t* first = job->pixels.data();
    job->rows.resize(height);
    // Row y starts y × width × 4 bytes in; at width 100, row 3 starts at byte 1200.
    for (png_uint_32 y = 0; y < height; ++y) job->rows[y] = first + std::size_t(y) * width * 4;
    png_read_image(png, job->rows.data());
    // Reads the chunks after the image data, so a file cut short there fails too.
    png_read_end(png, nullptr);
    return true;
}

PixelBuffer decode_png(const std::vector<unsigned char>& bytes, const std::string& path)
{
    PngJob job;
    job.data = bytes.data();
    job.size = bytes.size();
    // job is the error pointer, so png_failed finds its message buffer.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, &png_failed, &png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Either creation can fail; the read struct is destroyed before the throw.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw PlatformError("cannot read image file '" + path + "': out of memory");
    }
    bool done = false;
    try {
        done = read_png(&job, png, info);
    } catch (...) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!done) throw PlatformError("cannot read image file '" + path + "': " + job.error);
    return std::move(job.pixels);
}

// ---- JPEG ----------------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr library;  // first, so the library's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char error[JMSG_LENGTH_MAX] = "";
};

void jpeg_failed(j_common_ptr cinfo)
{
    // The cast holds because library is the first member and cinfo->err points at it.
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->error);
    // error_exit must not return; jumping back to read_jpeg replaces libjpeg's default of ending
    // the process.
    std::longjmp(errors->jump, 1);
}

void jpeg_warned(j_common_ptr, int) {}

struct JpegJob {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    PixelBuffer pixels;
    // Filled when the size check fails, since that failure comes from this code rather than from a
    // jump.
    char too_large[64] = "";
};

bool read_jpeg(JpegJob* job, jpeg_decompress_struct* cinfo, JpegErrors* errors)
{
    if (setjmp(errors->jump)) return false;
    // Created within the jump's reach, so its own failures also return false.
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, job->data, static_cast<unsigned long>(job->size));
    jpeg_read_header(cinfo, TRUE);
    // Four bytes a pixel straight from the decoder, matching the buffer's layout; JCS_EXT_RGBA
    // comes from libjpeg-turbo.
    cinfo->out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(cinfo);
    // Output sizes are known only after jpeg_start_decompress; a picture 20000 wide stops here
    // with its size in the message.
    if (cinfo->output_width > largest_side || cinfo->output_height > largest_side) {
        std::snprintf(job->too_large, sizeof job->too_large, "the picture is too large (%u x %u)", cinfo->output_width,
                      cinfo->output_height);
        return false;
    }
    job->pixels = PixelBuffer(int(cinfo->output_width), int(cinfo->output_height));
    std::uint8_t* first = job->pixels.data();
    while (cinfo->output_scanline < cinfo->output_height) {
        // jpeg_read_scanlines advances output_scanline, so each pass writes the next row at its
        // own offset.
        JSAMPROW row = first + std::size_t(cinfo->output_scanline) * cinfo->output_width * 4;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

PixelBuffer decode_jpeg(const std::vector<unsigned char>& bytes, const std::string& path)
{
    JpegJob job;
    job.data = bytes.data();
    job.size = bytes.size();
    // Zeroed, so destroying it is harmless however far read_jpeg got.
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    // jpeg_std_error fills in the defaults; the two lines after it replace the exit and message
    // handlers.
    cinfo.err = jpeg_std_error(&errors.library);
    errors.library.error_exit = &jpeg_failed;
    errors.library.emit_message = &jpeg_warned;
    bool done = false;
    try {
        done = read_jpeg(&job, &cinfo, &errors);
    } catch (...) {
        jpeg_destroy_decompress(&cinfo);
        throw;
    }
    jpeg_destroy_decompress(&cinfo);
    if (!done)
        throw PlatformError("cannot read image file '" + path +
                            "': " + (job.too_large[0] ? job.too_large : errors.error));
    return std::move(job.pixels);
}

bool starts_with(const std::vector<unsigned char>& bytes, const unsigned char* signature, std::size_t n)
{
    // A file shorter than the signature never matches, and memcmp never reads past its end.
    return bytes.size() >= n && std::memcmp(bytes.data(), signature, n) == 0;
}

}  // namespace

PixelBuffer decode_image_file(const std::string& path)
{
    const std::vector<unsigned char> bytes = read_whole_file(path);
    // The PNG signature or the JPEG start-of-image marker picks the decoder, whatever the file's
    // extension.
    static const unsigned char png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const unsigned char jpeg_signature[3] = {0xFF, 0xD8, 0xFF};
    PixelBuffer pixels;
    if (starts_with(bytes, png_signature, sizeof png_signature))
        pixels = decode_png(bytes, path);
    else if (starts_with(bytes, jpeg_signature, sizeof jpeg_signature))
        pixels = decode_jpeg(bytes, path);
    else
        throw PlatformError("cannot read image file '" + path + "': it is not a PNG or JPEG picture");
    // A file that decodes to no pixels still fails, naming the file.
    if (pixels.is_null()) throw PlatformError("image file '" + path + "' holds no pixels");
    return pixels;
}
