// The screen modes a record can be set up for, with their pixel format, initial
// foreground and font.
#include "runtime/screen/screen_internal.h"

namespace {

constexpr ModeShape MODE_SHAPES[] = {
    // mode, text, bytes/px, bits/px, foreground, font
    {0, 1, 2, 16, 7, 16},
    {1, 0, 1, 2, 3, 8},
    {2, 0, 1, 1, 1, 8},
    {7, 0, 1, 4, 15, 8},
    {8, 0, 1, 4, 15, 8},
    {9, 0, 1, 4, 15, 14},
    {10, 0, 1, 2, 3, 14},
    {11, 0, 1, 1, 1, 16},
    {12, 0, 1, 4, 15, 16},
    {13, 0, 1, 8, 15, 8},
    {32, 0, 4, 32, 0xFFFFFFFF, 16},
    {256, 0, 1, 8, 15, 16},
};

}  // namespace

const ModeShape* mode_shape(int32_t mode) {
  for (const ModeShape& m : MODE_SHAPES)
    if (m.mode == mode) return &m;
  return nullptr;
}

bool image_size_valid(int32_t width, int32_t height, int32_t mode) {
  const ModeShape* m = mode_shape(mode);
  if (!m || width < 1 || height < 1) return false;
  int32_t limit = m->is_text ? TEXT_SIZE_LIMIT : PIXEL_SIZE_LIMIT;
  return width <= limit && height <= limit;
}
