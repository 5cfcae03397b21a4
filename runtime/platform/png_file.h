// Pictures written as PNG files (libpng): the window's picture on Print Screen.
#pragma once

#include <cstdint>

enum PlatformPngResult : int32_t {
  PLATFORM_PNG_WRITTEN,
  PLATFORM_PNG_NAME_TAKEN,  // a file of that name exists; it is left as it was
  PLATFORM_PNG_FAILED,      // cannot be made or written (nothing is left behind), or no size
};

// Writes width x height pixels (0xAARRGGBB, rows top down; alpha ignored) as an 8-bit RGB
// PNG at `path`, a new file.
PlatformPngResult platform_png_write(const char* path, const uint32_t* pixels, int32_t width,
                                     int32_t height);
