// The two default window-icon images of start-up, 16 x 16 and 32 x 32 pixels of 32 bits:
// a yellow five-pointed star on a transparent ground. They take the two image handles after
// the screen's pages and are there for the window-icon statement.
#include "runtime/screen/screen_internal.h"

#include <cmath>

int32_t WindowIconImages[2] = {0, 0};

namespace {

constexpr uint32_t STAR = 0xFFFFD700u;
constexpr double PI = 3.14159265358979323846;

// True when the centre of pixel (x, y) of an n x n picture lies inside the star: its
// distance from the middle is below a radius that swings between the inner and the outer
// radius five times round the circle, the first point straight up.
bool star_covers(int32_t x, int32_t y, int32_t n) {
  double half = n / 2.0;
  double dx = x + 0.5 - half, dy = half - (y + 0.5);
  double angle = std::atan2(dx, dy);                                  // 0 = up, clockwise
  double sector = std::fmod(angle + 2 * PI + PI / 5, 2 * PI / 5) - PI / 5;  // -36..36 degrees
  double reach = 0.38 + 0.62 * (1.0 - std::fabs(sector) / (PI / 5));
  return std::sqrt(dx * dx + dy * dy) <= half * reach;
}

int32_t icon_create(int32_t n) {
  int32_t slot = image_create(n, n, 32);
  if (slot == 0) return 0;
  auto* pixels = reinterpret_cast<uint32_t*>(image_data(image_record(slot)));
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) pixels[y * n + x] = star_covers(x, y, n) ? STAR : 0;
  return slot;
}

}  // namespace

void icon_images_create() {
  WindowIconImages[0] = icon_create(16);
  WindowIconImages[1] = icon_create(32);
}
