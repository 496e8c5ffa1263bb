// image_preloader.h — reads every picture file of a folder on a few worker threads while the main
// thread does something else (decoding the song), and hands each picture over once.
#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>
#include "platform/pixel_buffer.h"

class GraphicContext;

class ImagePreloader {
public:
    // Starts reading every .png, .jpg and .jpeg file under directory, subfolders included. A
    // folder that cannot be listed gives no pictures; their loads then read the files as usual.
    // While it lives, this preloader is the one load_pixel_buffer takes pictures from.
    explicit ImagePreloader(const std::string& directory);
    // Stops the workers after the pictures they are reading and waits for them.
    ~ImagePreloader();
    ImagePreloader(const ImagePreloader&) = delete;
    ImagePreloader& operator=(const ImagePreloader&) = delete;

    // Main thread only. Waits for the workers to finish (at the first call), then moves out the
    // picture read from path (any spelling of the same file name): an empty buffer when the file
    // was not among them, could not be read (its load then reports why), or was taken already. A
    // picture made a texture here (see below) is handed out at every take instead, each copy
    // drawing from its one texture.
    PixelBuffer take(const std::string& path);

    // Main thread only, for the one context that all the pictures are drawn in. Makes the texture
    // of every picture read by now that has none yet, freeing its pixels (see
    // GraphicContext::keep_as_texture): take() then hands it over without them, drawable in gc only.
    // So the textures can be made while the main thread would otherwise wait. Returns how many
    // pictures are still being read.
    std::size_t keep_read_ones_as_textures(GraphicContext& gc);

    std::size_t file_count() const { return entries_.size(); }

    // The live preloader that load_pixel_buffer consults; null when there is none.
    static ImagePreloader* current();

private:
    struct Entry {
        std::string path;
        // Written by one worker only, read by the main thread once `read` says so or after the join.
        PixelBuffer pixels;
        bool kept_as_texture = false;  // main thread only
    };
    void work();
    void join_workers();

    // Fixed before the workers start.
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    // What the workers share: the next entry to read, which entries are read and how many, and the
    // request to stop early.
    std::atomic<std::size_t> next_{0};
    std::unique_ptr<std::atomic<bool>[]> read_;
    std::atomic<std::size_t> read_count_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
    ImagePreloader* previous_ = nullptr;
};
