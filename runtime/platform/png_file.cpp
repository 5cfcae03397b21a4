// PNG files through libpng. Its errors long-jump back here; nothing that needs a destructor
// lives across the jump.
#include "runtime/platform/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// A whole row of RGB bytes at a time; libpng keeps the pointers only during the call.
bool png_rows_write(std::FILE* file, const uint32_t* pixels, int32_t width, int32_t height,
                    std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* p = pixels + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x) {
      row[size_t(x) * 3] = png_byte(p[x] >> 16);
      row[size_t(x) * 3 + 1] = png_byte(p[x] >> 8);
      row[size_t(x) * 3 + 2] = png_byte(p[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

PlatformPngResult platform_png_write(const char* path, const uint32_t* pixels, int32_t width,
                                     int32_t height) {
  if (width <= 0 || height <= 0) return PLATFORM_PNG_FAILED;
  std::FILE* file = std::fopen(path, "wbx");  // never over another file
  if (file == nullptr) return errno == EEXIST ? PLATFORM_PNG_NAME_TAKEN : PLATFORM_PNG_FAILED;
  std::vector<png_byte> row(size_t(width) * 3);
  bool written = png_rows_write(file, pixels, width, height, row);
  if (std::fclose(file) != 0) written = false;
  if (!written) unlink(path);
  return written ? PLATFORM_PNG_WRITTEN : PLATFORM_PNG_FAILED;
}
