// Pixel primitives: the four alpha cases of a 32-bit pixel write, the blend tables, masked
// palette pixels, reads and rectangle fills.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The image's data is read as row-major 32-bit pixels; in a 2 x 2 image, index 3 is (1, 1).
uint32_t* pixels32(int32_t handle) { return reinterpret_cast<uint32_t*>(image_data(image_record(-handle))); }

}  // namespace

// Alphas 0x80 and 0x7F both take the per-channel average with each low bit dropped: 0xFF and 0x00
// give 0x7F + 0 = 0x7F, and 0x01 and 0x03 give 0 + 1 = 0x01. Other alphas use the channel table,
// and with blend_disabled the colour is stored as given.
TEST(PixelWrite, AlphaCasesOn32BitImages) {
  struct Case {
    const char* what;
    uint32_t under, colour, result;
    bool blend_disabled;
  } cases[] = {
      {"alpha 0 leaves the pixel", 0xFF0000FFu, 0x00FF0000u, 0xFF0000FFu, false},
      {"alpha 255 replaces", 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u, false},
      {"red at 128 over opaque blue", 0xFF0000FFu, 0x80FF0000u, 0xFF7F007Fu, false},
      {"red at 127 over opaque blue", 0xFF0000FFu, 0x7FFF0000u, 0xFF7F007Fu, false},
      {"the average drops each channel's low bit", 0xFF010101u, 0x80030303u, 0xFF010101u, false},
      {"other alphas use the channel table", 0xFF000000u, 0x40FFFFFFu, 0xFF404040u, false},
      {"alpha merges over a transparent pixel", 0x00000000u, 0x40FFFFFFu, 0x40404040u, false},
      {"disabled blending replaces even alpha 0", 0xFF0000FFu, 0x00FF0000u, 0x00FF0000u, true},
  };
  screen_fresh();
  for (const Case& c : cases) {
    int32_t h = image_new(2, 2, 32, true);
    set_write_page(h);
    image_record(-h)->blend_disabled = c.blend_disabled;
    pixels32(h)[3] = c.under;
    pixel_write(1, 1, c.colour);
    EXPECT_EQ(pixels32(h)[3], c.result) << std::hex << c.what;
    // Pixel 0 must stay 0, so the write reaches only its own pixel.
    EXPECT_EQ(pixels32(h)[0], 0u) << c.what;
  }
}

// ChannelBlendTable is indexed alpha << 16 | source << 8 | destination, and AlphaMergeTable i << 8
// | j. A channel entry is the single-precision value x * s + (1 - x) * d with x = a / 255, rounded
// by nearbyint: for a = 51 and s = 5 it is exactly 1.0, and for a = 128 and s = 1 it is about
// 0.502, which rounds to 1.
TEST(BlendTables, EntriesAreTheSinglePrecisionValuesRoundedHalfToEven) {
  screen_fresh();
  ASSERT_TRUE(blend_tables_build());
  auto channel = [](int a, int s, int d) { return ChannelBlendTable[a << 16 | s << 8 | d]; };
  auto merge = [](int i, int j) { return AlphaMergeTable[i << 8 | j]; };
  EXPECT_EQ(channel(255, 200, 10), 200);
  EXPECT_EQ(channel(0, 200, 10), 10);
  EXPECT_EQ(channel(64, 255, 0), 64);
  EXPECT_EQ(channel(51, 5, 0), 1) << "1.0 exactly";
  EXPECT_EQ(channel(128, 1, 0), 1) << "0.502 rounds up";
  EXPECT_EQ(merge(0, 0), 0);
  EXPECT_EQ(merge(255, 3), 255);
  // Merging 128 with 128 gives 192, and the merge table is symmetric, checked over a spread of
  // pairs.
  EXPECT_EQ(merge(128, 128), 192);
  for (int i = 0; i < 256; i += 17)
    for (int j = 0; j < 256; j += 13) EXPECT_EQ(merge(i, j), merge(j, i)) << i << "," << j;
  // Against the formula, for a spread of alphas and every source and destination.
  int wrong = 0;
  // Every 15th alpha is compared with the formula for all 65536 source and destination pairs, and
  // the mismatches are counted.
  for (int a = 0; a < 256; a += 15) {
    float x = float(a) / 255.0f;
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d)
        wrong += channel(a, s, d) != uint8_t(std::nearbyint(x * float(s) + (1.0f - x) * float(d)));
  }
  EXPECT_EQ(wrong, 0);
}

// Palette modes store the colour masked to the mode: 0x1FF in mode 13 keeps 0xFF, 0x1F in mode 12
// keeps 0x0F, 7 in mode 1 keeps 3, and 3 in mode 2 keeps 1. pixel_read returns the same value.
TEST(PixelWrite, PaletteImagesStoreTheColourMasked) {
  struct Case {
    int mode;
    uint32_t colour, stored;
  } cases[] = {{13, 0x1FF, 0xFF}, {12, 0x1F, 0x0F}, {1, 7, 3}, {2, 3, 1}};
  for (const Case& c : cases) {
    screen_fresh();
    int32_t h = image_new(4, 4, c.mode, true);
    set_write_page(h);
    set_read_page(h);
    pixel_write(2, 3, c.colour);
    EXPECT_EQ(image_data(image_record(-h))[3 * 4 + 2], c.stored) << "mode " << c.mode;
    EXPECT_EQ(pixel_read(2, 3), c.stored) << "mode " << c.mode;
  }
}

// Bounds are inclusive, so (1, 1) to (3, 2) fills 3 x 2 pixels with 0x105 masked to 5. On the
// 32-bit image, red at alpha 0x80 over blue gives 0xFF7F007F, and the alpha-0 fill over column 0
// leaves it blue.
TEST(RectFill, FillsInclusiveBoundsOnBothKinds) {
  screen_fresh();
  int32_t flat = image_new(6, 5, 13, true);
  set_write_page(flat);
  rect_fill(1, 1, 3, 2, 0x105);
  const uint8_t* p = image_data(image_record(-flat));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(p[y * 6 + x], (x >= 1 && x <= 3 && y >= 1 && y <= 2) ? 5 : 0) << x << "," << y;

  int32_t deep = image_new(3, 3, 32, true);
  set_write_page(deep);
  rect_fill(0, 0, 2, 2, 0xFF0000FFu);
  rect_fill(1, 1, 2, 2, 0x80FF0000u);
  rect_fill(0, 0, 0, 2, 0x00FFFFFFu);
  EXPECT_EQ(pixels32(deep)[0], 0xFF0000FFu) << "alpha 0 leaves the rectangle";
  EXPECT_EQ(pixels32(deep)[4], 0xFF7F007Fu);
  EXPECT_EQ(pixels32(deep)[1], 0xFF0000FFu);
  set_read_page(deep);
  EXPECT_EQ(pixel_read(2, 2), 0xFF7F007Fu);
}

// On a text page, pixel_write and rect_fill change nothing, so 'A' keeps attribute 7, and
// pixel_read gives 0.
TEST(PixelWrite, TextPagesAreNotPixelSurfaces) {
  screen_fresh();
  print("A", false);
  pixel_write(0, 0, 0xFFFFFFFFu);
  rect_fill(0, 0, 3, 3, 1);
  EXPECT_EQ(char_at(WritePage.record, 1, 1), 'A');
  EXPECT_EQ(attribute_at(WritePage.record, 1, 1), 7);
  EXPECT_EQ(pixel_read(0, 0), 0u);
}
