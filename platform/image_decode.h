// image_decode.h — reads a PNG or JPEG file into RGBA pixels. Holds no state of its own, so any
// number of threads may decode at once (the picture preloader does).
#pragma once
#include <string>
#include "platform/pixel_buffer.h"

// The type follows from the file's contents, not its name. Throws PlatformError naming the file
// when it is missing, unreadable or not a picture that can be read.
PixelBuffer decode_image_file(const std::string& path);
