// image_preloader.cpp — the workers take the files one by one from a shared counter, so each
// picture is written by exactly one of them; the main thread reads none before it has joined them all.
#include "platform/image_preloader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/image_decode.h"
#include "platform/startup_stamp.h"

namespace {

namespace fs = std::filesystem;

// The main thread decodes the song meanwhile; a few more than that gain little.
constexpr unsigned most_workers = 4;
// Guards against a folder of links that loops back on itself.
constexpr int deepest_folder = 8;
constexpr std::size_t most_files = 4096;

ImagePreloader* live_preloader = nullptr;  // touched by the main thread only

std::string key_of(const std::string& path) { return fs::path(path).lexically_normal().string(); }

bool is_picture_name(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

unsigned worker_count(std::size_t files)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned spare = cores > 1 ? cores - 1 : 1;
    return unsigned(std::min<std::size_t>({most_workers, spare, files}));
}

}  // namespace

ImagePreloader::ImagePreloader(const std::string& directory)
{
    std::error_code error;
    fs::recursive_directory_iterator it(directory, fs::directory_options::follow_directory_symlink, error);
    for (const fs::recursive_directory_iterator end; !error && it != end && entries_.size() < most_files;
         it.increment(error)) {
        if (it.depth() >= deepest_folder) it.disable_recursion_pending();
        std::error_code type_error;
        if (!it->is_regular_file(type_error) || !is_picture_name(it->path())) continue;
        const std::string path = it->path().string();
        if (index_.emplace(key_of(path), entries_.size()).second) entries_.push_back(Entry{path, PixelBuffer()});
    }
    previous_ = live_preloader;
    live_preloader = this;
    const unsigned count = worker_count(entries_.size());
    try {
        for (unsigned n = 0; n < count; ++n) workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started read everything, or, with none, every
        // load reads its own file as it would without a preloader.
    }
}

ImagePreloader::~ImagePreloader()
{
    stop_ = true;
    join_workers();
    if (live_preloader == this) live_preloader = previous_;
}

void ImagePreloader::work()
{
    for (;;) {
        if (stop_) return;
        const std::size_t n = next_++;
        if (n >= entries_.size()) return;
        try {
            entries_[n].pixels = decode_image_file(entries_[n].path);
        } catch (...) {
            // Left empty: the load on the main thread reads the file again and reports the error.
        }
        if (++read_count_ == entries_.size()) stamp_startup_step(StartupStep::pictures_read);
    }
}

void ImagePreloader::join_workers()
{
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

PixelBuffer ImagePreloader::take(const std::string& path)
{
    join_workers();
    const auto found = index_.find(key_of(path));
    if (found == index_.end()) return PixelBuffer();
    PixelBuffer taken = std::move(entries_[found->second].pixels);
    entries_[found->second].pixels = PixelBuffer();
    return taken;
}

ImagePreloader* ImagePreloader::current() { return live_preloader; }
