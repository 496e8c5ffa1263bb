// Pictures read ahead on worker threads: handed over once and identical to a plain read, while
// missing, broken or repeated files load as they always did; pictures kept only as textures; and
// pictures made textures while they are read, then handed out as often as they are asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "platform/graphic_context.h"
#include "platform/image.h"
#include "platform/image_decode.h"
#include "platform/image_preloader.h"
#include "platform/pixel_buffer.h"
#include "platform/platform_error.h"
#include "platform/sprite.h"
#include "support/offscreen_pictures.h"

namespace {

namespace fs = std::filesystem;

bool same_pixels(const PixelBuffer& a, const PixelBuffer& b)
{
    if (a.width() != b.width() || a.height() != b.height() || !a.has_pixels() || !b.has_pixels()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.rgba_at(x, y) != b.rgba_at(x, y)) return false;
    return true;
}

std::string error_of(const std::function<void()>& load)
{
    try {
        load();
    } catch (const PlatformError& e) {
        return e.what();
    }
    return "";
}

class Preloaded : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("quenvale_preload_" + std::to_string(::getpid()));
    std::string png, jpeg, nested, broken, words;

    void SetUp() override
    {
        fs::create_directories(dir / "deeper");
        png = save("coords.png", offscreen::coordinate_picture(37, 21), false);
        jpeg = save("grey.JPG", offscreen::solid_picture(16, 8, 0x808080FFu), true);
        nested = save("deeper/small.png", offscreen::solid_picture(3, 2, 0x11223344u), false);
        broken = (dir / "broken.png").string();
        std::ofstream(broken) << "\x89PNG\r\n\x1a\n but nothing more";
        words = (dir / "notes.txt").string();
        std::ofstream(words) << "not a picture";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string save(const std::string& name, const PixelBuffer& picture, bool as_jpeg)
    {
        GraphicContext gc = GraphicContext::offscreen(picture.width(), picture.height());
        gc.clear(Colour{0, 0, 0, 0});
        const Rectf all{0, 0, float(picture.width()), float(picture.height())};
        gc.draw_pixels(picture, all, all, Colour::white);
        const std::string path = (dir / name).string();
        if (as_jpeg)
            gc.save_jpeg(path);
        else
            gc.save_png(path);
        return path;
    }
};

TEST_F(Preloaded, EveryPictureUnderTheFolderIsReadAheadAndHandedOverOnce)
{
    const PixelBuffer png_read = decode_image_file(png), jpeg_read = decode_image_file(jpeg),
                      nested_read = decode_image_file(nested);
    ImagePreloader preloader(dir.string() + "/");
    EXPECT_EQ(preloader.file_count(), 4u) << "png, jpeg, the nested png and the broken png; not the text";
    EXPECT_EQ(ImagePreloader::current(), &preloader);

    // Taken under another spelling of the same name, identical to a plain read.
    EXPECT_TRUE(same_pixels(preloader.take((dir / "." / "coords.png").string()), png_read));
    EXPECT_TRUE(preloader.take(png).is_null()) << "handed over once";
    EXPECT_TRUE(preloader.take(words).is_null());

    // The workers are done by now: a load that finds its file gone still gets the picture read ahead.
    fs::remove(jpeg);
    fs::remove(nested);
    EXPECT_TRUE(same_pixels(load_pixel_buffer(jpeg), jpeg_read));
    const Image image(nested);
    EXPECT_TRUE(same_pixels(*image.pixels(), nested_read));
    EXPECT_THROW(load_pixel_buffer(nested), PlatformError) << "taken by the image, the file gone";
}

TEST_F(Preloaded, MissingBrokenAndRepeatedFilesLoadAsWithoutAPreloader)
{
    const std::string missing = (dir / "gone.png").string();
    const std::string missing_error = error_of([&] { load_pixel_buffer(missing); });
    const std::string broken_error = error_of([&] { load_pixel_buffer(broken); });
    ASSERT_NE(missing_error.find("No such file"), std::string::npos) << missing_error;
    ASSERT_NE(broken_error.find(broken), std::string::npos) << broken_error;

    ImagePreloader preloader(dir.string());
    EXPECT_EQ(error_of([&] { load_pixel_buffer(missing); }), missing_error);
    EXPECT_EQ(error_of([&] { load_pixel_buffer(broken); }), broken_error);
    // Two sprites of one file: the second reads the file itself.
    const Sprite first = load_sprite(png), second = load_sprite(png);
    EXPECT_TRUE(same_pixels(*first.current_frame_pixels(), *second.current_frame_pixels()));
}

TEST_F(Preloaded, APreloaderLeftUnusedStopsAndTheOneBeforeItComesBack)
{
    std::optional<ImagePreloader> outer(std::in_place, dir.string());
    {
        ImagePreloader inner(dir.string());
        EXPECT_EQ(ImagePreloader::current(), &inner);
    }  // destroyed while its workers may still be reading
    EXPECT_EQ(ImagePreloader::current(), &*outer);
    outer.reset();
    EXPECT_EQ(ImagePreloader::current(), nullptr);

    ImagePreloader nothing((dir / "no such folder").string());
    EXPECT_EQ(nothing.file_count(), 0u);
    EXPECT_TRUE(same_pixels(load_pixel_buffer(png), decode_image_file(png)));
}

TEST_F(Preloaded, PicturesMadeForAContextLiveThereAsTexturesOnly)
{
    GraphicContext gc = GraphicContext::offscreen(64, 32);
    const Image drawn(gc, png);
    const Sprite animated = load_sprite(gc, std::vector<std::string>{png, nested});
    GraphicContext none;
    const Image readable(none, png);

    ASSERT_NE(drawn.pixels(), nullptr);
    EXPECT_FALSE(drawn.pixels()->has_pixels()) << "the RGBA copy goes once the texture exists";
    EXPECT_EQ(drawn.get_width(), 37);
    EXPECT_FALSE(animated.current_frame_pixels()->has_pixels());
    EXPECT_EQ(animated.get_height(), 21);
    EXPECT_TRUE(readable.pixels()->has_pixels()) << "without a context the pixels stay readable";

    // Drawn from its texture, the picture shows as it would from its pixels.
    gc.clear(Colour{0, 0, 0, 1});
    drawn.draw(gc, 0, 0);
    const PixelBuffer from_texture = gc.read_pixels();
    gc.clear(Colour{0, 0, 0, 1});
    readable.draw(gc, 0, 0);
    const PixelBuffer from_pixels = gc.read_pixels();
    EXPECT_TRUE(same_pixels(from_texture, from_pixels));
    EXPECT_EQ(from_texture.rgba_at(17, 9), offscreen::coordinate_colour(17, 9));

    // Another context has nothing to draw it from: it draws nothing there rather than garbage.
    GraphicContext other = GraphicContext::offscreen(64, 32);
    other.clear(Colour{0, 0, 0, 1});
    drawn.draw(other, 0, 0);
    EXPECT_EQ(other.read_pixel(17, 9), 0x000000FFu);
}

TEST_F(Preloaded, PicturesMadeTexturesWhileReadAreHandedOutAtEveryTakeAndDrawAsRead)
{
    const PixelBuffer png_read = decode_image_file(png);
    GraphicContext gc = GraphicContext::offscreen(64, 32);
    ImagePreloader preloader(dir.string());
    // As the start-up does while the song decodes: whatever is read by now, until all is.
    while (preloader.keep_read_ones_as_textures(gc) > 0) {}
    EXPECT_EQ(preloader.keep_read_ones_as_textures(gc), 0u);

    const PixelBuffer first = preloader.take(png), second = preloader.take(png);
    for (const PixelBuffer* taken : {&first, &second}) {
        EXPECT_FALSE(taken->has_pixels()) << "its pixels went once the texture was made";
        EXPECT_EQ(taken->width(), 37);
        EXPECT_EQ(taken->height(), 21);
    }
    EXPECT_EQ(first.identity(), second.identity()) << "both draw from the one texture";
    EXPECT_FALSE(load_pixel_buffer(nested).has_pixels()) << "every picture read became a texture";

    // Drawn from its texture, each shows as the plain read does.
    for (const PixelBuffer* taken : {&first, &second}) {
        gc.clear(Colour{0, 0, 0, 1});
        const Rectf all{0, 0, 37, 21};
        gc.draw_pixels(*taken, all, all, Colour::white);
        const PixelBuffer from_texture = gc.read_pixels();
        gc.clear(Colour{0, 0, 0, 1});
        gc.draw_pixels(png_read, all, all, Colour::white);
        EXPECT_TRUE(same_pixels(from_texture, gc.read_pixels()));
    }
    // The broken file was read and failed: its load reads it again and says why.
    EXPECT_THROW(load_pixel_buffer(broken), PlatformError);
}

}  // namespace
