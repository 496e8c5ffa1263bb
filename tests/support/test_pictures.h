// test_pictures.h — pictures a test saves for a person to look at. A plain run of the suite writes
// none: they are saved only when QUENVALE_TEST_PICTURES names a folder (made if missing; a relative
// name is taken from where the test program starts, the build folder under ctest).
#pragma once
#include <string>

class GraphicContext;

namespace test_pictures {

// The folder QUENVALE_TEST_PICTURES names, or "" when pictures are not wanted.
std::string folder();

// Saves what the context shows as <folder>/<name>, when a folder is named; a picture that was asked
// for and cannot be written fails the test.
void keep(const GraphicContext& gc, const std::string& name);

}  // namespace test_pictures
