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

// A painted screen holds each cell as painted by hand, in place, and reads back as itself;
// the blink bit is not the background's.
TEST(FrameCells, PaintedScreenHoldsEachCellInPlaceAndReadsBack) {
  font_glyphs_load();
  font_metrics_load();
  const uint8_t characters[] = {'K', 'g', ' ', '7', 219, 'z'};
  const uint8_t attributes[] = {0x1E, 0x07, 0x27, 0x9E, 0x0C, 0x70};  // a blank reads as fg 7
  const int32_t columns = 3, rows = 2;
  for (int32_t font : {16, 9}) {
    const int32_t cw = font_cell_width(font), ch = font_cell_height(font);
    const std::vector<uint32_t> frame =
        testkit::frame_paint(characters, attributes, columns, rows, font);
    ASSERT_EQ(frame.size(), size_t(columns * cw) * size_t(rows * ch)) << "font " << font;
    for (int32_t cell = 0; cell < columns * rows; ++cell) {
      const std::vector<uint32_t> hand = cell_paint(font, characters[cell], attributes[cell] & 15,
                                                    attributes[cell] >> 4 & 7);
      const int32_t x0 = cell % columns * cw, y0 = cell / columns * ch;
      int32_t different = 0;
      for (int32_t y = 0; y < ch; ++y)
        for (int32_t x = 0; x < cw; ++x)
          if (frame[size_t(y0 + y) * size_t(columns * cw) + size_t(x0 + x)] != hand[size_t(y * cw + x)])
            ++different;
      EXPECT_EQ(different, 0) << "font " << font << ", cell " << cell;
    }
    const std::vector<testkit::FrameCell> cells =
        testkit::frame_cells_decode(frame.data(), columns * cw, rows * ch, font);
    ASSERT_EQ(cells.size(), size_t(columns * rows)) << "font " << font;
    for (int32_t cell = 0; cell < columns * rows; ++cell) {
      EXPECT_TRUE(cells[size_t(cell)].matched) << "font " << font << ", cell " << cell;
      EXPECT_EQ(cells[size_t(cell)].code, characters[cell]) << "font " << font << ", cell " << cell;
      EXPECT_EQ(cells[size_t(cell)].attribute, attributes[cell] & 0x7F)
          << "font " << font << ", cell " << cell;
    }
  }
}

TEST(FrameCells, NoCellsForAFontWithoutGlyphs) {
  font_metrics_load();
  uint32_t pixels[64] = {};
  EXPECT_TRUE(testkit::frame_cells_decode(pixels, 8, 8, 3).empty());
  EXPECT_TRUE(testkit::frame_cells_decode(pixels, 8, 8, 33).empty());
}

}  // namespace
