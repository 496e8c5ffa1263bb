// image_preloader.cpp — the workers take the files one by one from a shared counter, so each
// picture is written by exactly one of them; the main thread reads one only once its worker has
// marked it read, or after it has joined them all.
#include "platform/image_preloader.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/graphic_context.h"
#include "platform/image_decode.h"
#include "platform/startup_stamp.h"

namespace {

namespace fs = std::filesystem;

// The song decodes on a thread of its own meanwhile; a few more than that gain little.
constexpr unsigned most_workers = 4;
// Guards against a folder of links that loops back on itself.
constexpr int deepest_folder = 8;
constexpr std::size_t most_files = 4096;
// How much further down the workers stand than the rest of the process: a thread of the default
// weight gets about ten times their share of a busy processor.
constexpr int worker_niceness = 10;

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
    read_ = std::make_unique<std::atomic<bool>[]>(entries_.size());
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
    // The song's decode, on its own thread meanwhile, is what the start-up waits for: these workers
    // take only what it leaves of the processor, and finish in its shadow.
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    ::setpriority(PRIO_PROCESS, ::gettid(), std::min(nice + worker_niceness, 19));
    for (;;) {
        if (stop_) return;
        const std::size_t n = next_++;
        if (n >= entries_.size()) return;
        try {
            entries_[n].pixels = decode_image_file(entries_[n].path);
        } catch (...) {
            // Left empty: the load on the main thread reads the file again and reports the error.
        }
        read_[n].store(true, std::memory_order_release);
        if (++read_count_ == entries_.size()) stamp_startup_step(StartupStep::pictures_read);
    }
}

void ImagePreloader::join_workers()
{
    for (std::thread& worker : workers_) worker.join();
    workers_.clear();
}

std::size_t ImagePreloader::keep_read_ones_as_textures(GraphicContext& gc)
{
    // Without workers nothing is being read: each load reads its own file.
    if (workers_.empty()) return 0;
    // Counted first: every picture counted here is among those made textures below.
    const std::size_t read_before = read_count_.load();
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        Entry& entry = entries_[n];
        if (entry.kept_as_texture || !read_[n].load(std::memory_order_acquire)) continue;
        entry.kept_as_texture = true;
        gc.keep_as_texture(entry.pixels);
    }
    return entries_.size() - read_before;
}

PixelBuffer ImagePreloader::take(const std::string& path)
{
    join_workers();
    const auto found = index_.find(key_of(path));
    if (found == index_.end()) return PixelBuffer();
    Entry& entry = entries_[found->second];
    // A texture's stand-in holds no pixels: its copies all draw from the one texture.
    if (entry.kept_as_texture && !entry.pixels.has_pixels()) return entry.pixels;
    PixelBuffer taken = std::move(entry.pixels);
    entry.pixels = PixelBuffer();
    return taken;
}

ImagePreloader* ImagePreloader::current() { return live_preloader; }
