// Pixel primitives on palette and 32-bit surfaces: writes with alpha blending, reads and
// rectangle fills, and the two blend tables they look colours up in.
#include "runtime/errors/errors.h"
#include "runtime/screen/screen_internal.h"

#include <cstdlib>
#include <cstring>

uint8_t* ChannelBlendTable = nullptr;
uint8_t* AlphaMergeTable = nullptr;

namespace {

// Nearest integer, halves to even, of a value in 0 to 255.5: adding and taking away 1.5 *
// 2^23 leaves no fraction bits, so the float addition itself rounds (to nearest, ties to
// even, the default mode). The compiler keeps the two operations: without fast-math it
// may not reassociate floating-point arithmetic. Same results as nearbyint, far faster.
inline uint8_t round_to_byte(float v) { return uint8_t((v + 12582912.0f) - 12582912.0f); }

}  // namespace

bool blend_tables_build() {
  if (ChannelBlendTable && AlphaMergeTable) return true;
  // Both are kept for the life of the process once built.
  auto* channel = static_cast<uint8_t*>(image_memory_alloc(256 * 256 * 256));
  auto* alpha = static_cast<uint8_t*>(image_memory_alloc(256 * 256));
  if (!channel || !alpha) {
    std::free(channel);
    std::free(alpha);
    return false;
  }
  // Single precision throughout, rounded to the nearest integer with halves to even.
  for (int a = 0; a < 256; ++a) {
    float x = float(a) / 255.0f;
    float y = 1.0f - x;
    uint8_t* row = channel + (a << 16);
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) row[s << 8 | d] = round_to_byte(x * float(s) + y * float(d));
  }
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) {
      float v = (1.0f - (1.0f - float(i) / 255.0f) * (1.0f - float(j) / 255.0f)) * 255.0f;
      alpha[i << 8 | j] = round_to_byte(v);
    }
  ChannelBlendTable = channel;
  AlphaMergeTable = alpha;
  return true;
}

namespace {

// The blended value of colour c over pixel d (alpha of c neither 0 nor 255).
inline uint32_t blend(uint32_t c, uint32_t d) {
  uint32_t a = c >> 24;
  uint32_t da = d >> 24;
  if (a == 127 || a == 128) {
    uint32_t rgb = ((d & 0xFEFEFE) + (c & 0xFEFEFE)) >> 1;
    return uint32_t(AlphaMergeTable[a << 8 | da]) << 24 | rgb;
  }
  const uint8_t* t = ChannelBlendTable + (a << 16);
  uint32_t r = t[(c >> 16 & 0xFF) << 8 | (d >> 16 & 0xFF)];
  uint32_t g = t[(c >> 8 & 0xFF) << 8 | (d >> 8 & 0xFF)];
  uint32_t b = t[(c & 0xFF) << 8 | (d & 0xFF)];
  return uint32_t(AlphaMergeTable[da << 8 | a]) << 24 | r << 16 | g << 8 | b;
}

// The tables are built on the first blended write rather than with the first 32-bit image:
// start-up makes two 32-bit icon images, and a program that never blends should pay
// neither the 16 MiB nor the build time. Without the memory the write is refused with 7.
bool blend_ready() {
  if (blend_tables_build()) return true;
  error_raise(7);
  return false;
}

inline uint32_t* pixel32(ImageRecord* r, int32_t x, int32_t y) {
  return reinterpret_cast<uint32_t*>(image_data(r)) + size_t(y) * r->width + x;
}

}  // namespace

void pixel_write_on(ImageRecord* r, int32_t x, int32_t y, uint32_t colour) {
  if (r->is_text) return;
  if (r->bytes_per_pixel == 1) {
    image_data(r)[size_t(y) * r->width + x] = uint8_t(colour & r->colour_mask);
    return;
  }
  uint32_t* p = pixel32(r, x, y);
  uint32_t a = colour >> 24;
  if (r->blend_disabled || a == 255) {
    *p = colour;
  } else if (a != 0 && blend_ready()) {
    *p = blend(colour, *p);
  }
}

void rect_fill_on(ImageRecord* r, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint32_t colour) {
  if (r->is_text) return;
  size_t w = size_t(x2 - x1 + 1);
  if (r->bytes_per_pixel == 1) {
    uint8_t value = uint8_t(colour & r->colour_mask);
    for (int32_t y = y1; y <= y2; ++y)
      std::memset(image_data(r) + size_t(y) * r->width + x1, value, w);
    return;
  }
  uint32_t a = colour >> 24;
  if (r->blend_disabled || a == 255) {
    uint32_t* first = pixel32(r, x1, y1);
    for (size_t i = 0; i < w; ++i) first[i] = colour;
    for (int32_t y = y1 + 1; y <= y2; ++y) std::memcpy(pixel32(r, x1, y), first, w * 4);
    return;
  }
  if (a == 0 || !blend_ready()) return;
  for (int32_t y = y1; y <= y2; ++y) {
    uint32_t* p = pixel32(r, x1, y);
    for (size_t i = 0; i < w; ++i) p[i] = blend(colour, p[i]);
  }
}

void pixel_write(int32_t x, int32_t y, uint32_t colour) {
  if (error_pending()) return;
  pixel_write_on(WritePage.record, x, y, colour);
}

uint32_t pixel_read(int32_t x, int32_t y) {
  if (error_pending()) return 0;
  ImageRecord* r = ReadPage.record;
  if (r->is_text) return 0;
  if (r->bytes_per_pixel == 1) return image_data(r)[size_t(y) * r->width + x] & r->colour_mask;
  return *pixel32(r, x, y);
}

void rect_fill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  if (error_pending()) return;
  rect_fill_on(WritePage.record, x1, y1, x2, y2, colour);
}
