// The test kit's reading of frames back into cells, on frames painted here straight from
// the glyph tables: what it must read, and what it must refuse.
#include "runtime/screen/fonts.h"
#include "runtime/screen/screen.h"
#include "tools/testkit/frame_cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One cell of `font` painted by hand: glyph pixels in palette colour fg, the rest in bg.
std::vector<uint32_t> cell_paint(int32_t font, uint8_t code, int32_t fg, int32_t bg) {
  const int32_t cw = font_cell_width(font), ch = font_cell_height(font), step = cw / 8;
  std::vector<uint32_t> pixels(size_t(cw) * ch);
  const uint8_t* glyph = font_glyph(font, code);
  for (int32_t y = 0; y < ch; ++y)
    for (int32_t x = 0; x < cw; ++x)
      pixels[size_t(y) * cw + x] = DefaultPalette256[glyph[8 * y + x / step] ? fg : bg];
  return pixels;
}

TEST(FrameCells, ReadsHandPaintedCellsAndRefusesWhatNoGlyphExplains) {
  font_glyphs_load();
  font_metrics_load();
  struct Case {
    const char* name;
    int32_t font;
    uint8_t code;
    int32_t fg, bg;
    void (*spoil)(std::vector<uint32_t>& pixels, int32_t cell_width);
    bool matched, cursor;
    uint8_t code_read, attribute_read;
  } cases[] = {
      {"a letter in the narrow font", 16, 'K', 14, 1, nullptr, true, false, 'K', 0x1E},
      {"a letter in the doubled 8-row font", 9, 'g', 10, 0, nullptr, true, false, 'g', 0x0A},
      {"a letter in the doubled 14-row font", 15, '7', 15, 4, nullptr, true, false, '7', 0x4F},
      {"a blank reads as code 32", 8, 0, 7, 2, nullptr, true, false, 32, 0x27},
      {"without the alpha byte",
       14, 'Z', 12, 3,
       [](std::vector<uint32_t>& p, int32_t) { for (uint32_t& v : p) v &= 0x00FFFFFFu; },
       true, false, 'Z', 0x3C},
      {"a third colour",
       16, 'K', 14, 1, [](std::vector<uint32_t>& p, int32_t) { p[0] = 0xFF010203u; },
       false, false, 0, 0},
      {"a stray pixel",
       16, 'K', 14, 1, [](std::vector<uint32_t>& p, int32_t) { p[0] = DefaultPalette256[14]; },
       false, false, 0, 0},
      {"the halves of a doubled column differ",
       17, 'H', 7, 0,
       [](std::vector<uint32_t>& p, int32_t cw) { p[size_t(cw) * 5] = DefaultPalette256[0]; },
       false, false, 0, 0},
      {"a cursor over the glyph's two bottom rows",
       16, 'K', 14, 1,
       [](std::vector<uint32_t>& p, int32_t cw) {
         for (size_t i = size_t(cw) * 13; i < size_t(cw) * 15; ++i) p[i] = DefaultPalette256[14];
       },
       true, true, 'K', 0x1E},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pixels = cell_paint(c.font, c.code, c.fg, c.bg);
    const int32_t cw = font_cell_width(c.font), ch = font_cell_height(c.font);
    if (c.spoil) c.spoil(pixels, cw);
    std::vector<testkit::FrameCell> cells = testkit::frame_cells_decode(pixels.data(), cw, ch, c.font);
    ASSERT_EQ(cells.size(), 1u) << c.name;
    EXPECT_EQ(cells[0].matched, c.matched) << c.name;
    if (!c.matched) continue;
    EXPECT_EQ(cells[0].cursor, c.cursor) << c.name;
    EXPECT_EQ(cells[0].code, c.code_read) << c.name;
    EXPECT_EQ(cells[0].attribute, c.attribute_read) << c.name;
  }
}

TEST(FrameCells, NoCellsForAFontWithoutGlyphs) {
  font_metrics_load();
  uint32_t pixels[64] = {};
  EXPECT_TRUE(testkit::frame_cells_decode(pixels, 8, 8, 3).empty());
  EXPECT_TRUE(testkit::frame_cells_decode(pixels, 8, 8, 33).empty());
}

}  // namespace
