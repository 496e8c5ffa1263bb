// startup_floor — the least that a start-up of the game's design does and holds, for startup_bench to
// measure the game against: the same window and renderer made while the song decodes into one 16-bit
// buffer, every picture under data/ read on the same picture threads and kept as a texture, and two
// frames drawn and shown. It marks its steps and its "title" frame as the game does.
//   startup_floor SONG   (from a folder whose data/ holds the game's pictures; QUENVALE_STARTUP_STAMP set)
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "platform/decode_song.h"
#include "platform/display_window.h"
#include "platform/image.h"
#include "platform/image_preloader.h"
#include "platform/platform_setup.h"
#include "platform/startup_stamp.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_floor SONG\n");
        return 2;
    }
    stamp_startup_step(StartupStep::entered);
    try {
        const std::string song_path = argv[1];
        PlatformSetup setup;  // before the threads start, as in the game
        ImagePreloader pictures("./data/");
        std::shared_ptr<const DecodedSong> song;
        std::exception_ptr decode_error;
        std::thread decoding([&] {
            stamp_startup_step(StartupStep::decode_started);
            try {
                song = decode_song(song_path);
            } catch (...) {
                decode_error = std::current_exception();
            }
            stamp_startup_step(StartupStep::decode_ended);
        });
        std::unique_ptr<DisplayWindow> window;
        try {
            window = std::make_unique<DisplayWindow>("startup_floor", 1024, 768, DisplayWindow::Showing::on_show);
        } catch (...) {
            decoding.join();
            throw;
        }
        stamp_startup_step(StartupStep::window_made);
        GraphicContext gc = window->get_gc();
        while (pictures.keep_read_ones_as_textures(gc) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        decoding.join();
        if (decode_error) std::rethrow_exception(decode_error);
        window->show();
        stamp_startup_step(StartupStep::window_shown);

        const Image background(gc, "./data/menu/TitleScreen.png");
        const Image word(gc, "./data/text/word_loading.png");
        gc.clear(Colour::ghost_white);
        background.draw(gc, 0, 0);
        word.draw(gc, 400, 100);
        window->flip(1);
        stamp_startup_step(StartupStep::loading_frame_shown);
        gc.clear(Colour::ghost_white);
        background.draw(gc, 0, 0);
        window->flip(1);
        stamp_first_title_frame();
        std::printf("%s: %lld frames decoded\n", song_path.c_str(), static_cast<long long>(song->frame_count()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_floor: %s\n", e.what());
        return 1;
    }
    return 0;
}
