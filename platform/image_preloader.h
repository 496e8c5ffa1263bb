// image_preloader.h — reads every picture file of a folder on a few worker threads while the main
// thread does something else (decoding the song), and hands each picture over once.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>
#include "platform/pixel_buffer.h"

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
    // was not among them, could not be read (its load then reports why), or was taken already.
    PixelBuffer take(const std::string& path);

    std::size_t file_count() const { return entries_.size(); }

    // The live preloader that load_pixel_buffer consults; null when there is none.
    static ImagePreloader* current();

private:
    struct Entry {
        std::string path;
        PixelBuffer pixels;  // written by one worker only, read by the main thread after the join
    };
    void work();
    void join_workers();

    // Fixed before the workers start.
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    // What the workers share: the next entry to read, how many are read, and the request to stop early.
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> read_count_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
    ImagePreloader* previous_ = nullptr;
};
