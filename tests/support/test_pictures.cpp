// test_pictures.cpp — saving pictures for a look, only where QUENVALE_TEST_PICTURES points.
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>

#include "platform/graphic_context.h"

namespace test_pictures {

namespace {

// Made absolute before any test changes the working directory (the playthrough runs in a folder of
// its own, which it removes).
const std::string named_folder = [] {
    const char* dir = std::getenv("QUENVALE_TEST_PICTURES");
    if (!dir || !*dir) return std::string();
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    return ec ? std::string(dir) : absolute.string();
}();

}  // namespace

std::string folder() { return named_folder; }

void keep(const GraphicContext& gc, const std::string& name)
{
    const std::string dir = folder();
    if (dir.empty()) return;
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    try {
        std::filesystem::create_directories(path.parent_path());
        gc.save_png(path.string());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "cannot keep the picture " << path << ": " << e.what();
    }
}

}  // namespace test_pictures
