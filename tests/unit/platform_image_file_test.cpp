// Image files: PNG and JPEG read into pixels by content, and clear errors naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/pixel_buffer.h"
#include "platform/platform_error.h"
#include "platform/sprite.h"
#include "support/offscreen_pictures.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the system temp directory, and TearDown deletes it together
// with every picture and junk file the test wrote there.
class ImageFiles : public ::testing::Test {
protected:
    // The process id in the name keeps two runs of this test binary apart. The member is
    // initialised before SetUp runs, so SetUp can create it.
    fs::path dir = fs::temp_directory_path() / ("quenvale_platform_images_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    std::string write_picture(const std::string& name, const PixelBuffer& picture, bool jpeg = false)
    {
        // The context is exactly the picture's size and the source and destination rectangles are
        // the same. The picture is therefore drawn one pixel to one pixel before the whole context
        // is saved.
        GraphicContext gc = GraphicContext::offscreen(picture.width(), picture.height());
        gc.clear(Colour{0, 0, 0, 0});
        gc.draw_pixels(picture, Rectf{0, 0, float(picture.width()), float(picture.height())},
                       Rectf{0, 0, float(picture.width()), float(picture.height())}, Colour::white);
        const std::string path = (dir / name).string();
        if (jpeg)
            gc.save_jpeg(path);
        else
            gc.save_png(path);
        return path;
    }
};

TEST_F(ImageFiles, PngRoundTrip)
{
    // Odd sizes and three probes (the first pixel, the last pixel at (36, 20) and an inner one)
    // catch flips, offsets and row-stride mistakes. PNG is lossless, so exact equality is
    // expected.
    const std::string path = write_picture("coords.png", offscreen::coordinate_picture(37, 21));
    const PixelBuffer read = load_pixel_buffer(path);
    ASSERT_EQ(read.width(), 37);
    ASSERT_EQ(read.height(), 21);
    EXPECT_EQ(read.rgba_at(0, 0), offscreen::coordinate_colour(0, 0));
    EXPECT_EQ(read.rgba_at(36, 20), offscreen::coordinate_colour(36, 20));
    EXPECT_EQ(read.rgba_at(17, 9), offscreen::coordinate_colour(17, 9));

    const Image image(path);
    EXPECT_EQ(image.get_width(), 37);
    // The same path may appear twice, giving two frames. Both frames then have the file's width.
    const Sprite sprite = load_sprite(std::vector<std::string>{path, path});
    EXPECT_EQ(sprite.get_frame_count(), 2);
    EXPECT_EQ(sprite.get_width(), 37);
}

TEST_F(ImageFiles, JpegReadByItsContent)
{
    // JPEG is lossy, so the picture is a solid colour and its red is checked within 3 of 128
    // rather than exactly.
    const std::string path = write_picture("grey.jpg", offscreen::solid_picture(16, 8, 0x808080FFu), true);
    // The type comes from the contents, not the name.
    const std::string renamed = (dir / "grey.png").string();
    // After the rename, the .png name is misleading, so only sniffing the bytes can find JPEG.
    fs::rename(path, renamed);
    const PixelBuffer read = load_pixel_buffer(renamed);
    ASSERT_EQ(read.width(), 16);
    ASSERT_EQ(read.height(), 8);
    EXPECT_NEAR(offscreen::red_of(read.rgba_at(5, 5)), 128, 3);
    // JPEG stores no alpha, so every pixel read back is fully opaque.
    EXPECT_EQ(offscreen::alpha_of(read.rgba_at(5, 5)), 255);
}

TEST_F(ImageFiles, FailuresNameTheFile)
{
    const std::string missing = (dir / "nope.png").string();
    try {
        load_pixel_buffer(missing);
        FAIL() << "no error for a missing file";
    } catch (const PlatformError& e) {
        // The message must carry the full path and the system's reason. For a missing file that
        // reason is the "No such file" text of ENOENT.
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }

    const std::string junk = (dir / "junk.png").string();
    // The file exists and can be opened, so the failure comes from decoding, and the Image
    // constructor must still name the file.
    std::ofstream(junk) << "this is not a picture";
    try {
        Image image(junk);
        FAIL() << "no error for a file that is not a picture";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find(junk), std::string::npos) << e.what();
    }
    EXPECT_THROW(load_sprite(missing), PlatformError);
}

}  // namespace
