// Print Screen: the window's picture, as the window shows it, written as a PNG file named
// after the program with the date and time into the working directory. The picture is read
// from the buffer just drawn, before it is shown (what a shown buffer holds afterwards is not
// defined), so the key asks for a drawing pass and the pass saves it. Window thread only.
#include "runtime/display/display_internal.h"
#include "runtime/platform/platform.h"
#include "runtime/platform/png_file.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ProgramName = "csillag";
bool PictureWanted = false;

}  // namespace

std::string window_picture_name(const std::string& program, int32_t days, int32_t ms,
                                int32_t attempt) {
  // The civil date of a day count since 1970-01-01.
  int64_t z = int64_t(days) + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t mp = (5 * day_of_year + 2) / 153;
  const int64_t day = day_of_year - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  const int32_t seconds = ms / 1000;
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "-%04lld-%02lld-%02lld-%02d%02d%02d", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day), seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  std::string name = program + stamp;
  if (attempt > 0) name += "-" + std::to_string(attempt + 1);
  return name + ".png";
}

namespace {

bool picture_save() {
  const int32_t width = WindowWidth, height = WindowHeight;
  if (width <= 0 || height <= 0) return false;
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  // Rows come bottom up, bytes as 0xAARRGGBB.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
  for (int32_t y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + ptrdiff_t(y) * width, pixels.begin() + ptrdiff_t(y + 1) * width,
                     pixels.begin() + ptrdiff_t(height - 1 - y) * width);
  const PlatformLocalTime now = platform_local_time();
  // Two presses in one second: the second picture gets a number rather than replacing the
  // first.
  for (int32_t attempt = 0; attempt < 100; ++attempt) {
    const std::string name = window_picture_name(ProgramName, now.days, now.ms, attempt);
    const PlatformPngResult result = platform_png_write(name.c_str(), pixels.data(), width, height);
    if (result != PLATFORM_PNG_NAME_TAKEN) return result == PLATFORM_PNG_WRITTEN;
  }
  return false;
}

}  // namespace

void window_program_name_set(const char* name) { ProgramName = name; }

void window_picture_save() {
  PictureWanted = true;
  RedrawRequest = 1;
}

void window_picture_drawn() {
  if (PictureWanted) {
    PictureWanted = false;
    picture_save();
  }
  cell_selection_draw();
}
