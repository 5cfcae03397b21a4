// The built-in fonts: metrics of the six font numbers and the glyph tables converted from
// the console fonts (code page 437 order, one byte per pixel, 0 or 255).
#include "runtime/screen/fonts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void font_tables_load() {
  font_metrics_load();
  font_glyphs_load();
}

// Rows of a glyph as text: '#' for a set pixel.
std::string glyph_rows(const uint8_t* glyph, int rows) {
  std::string s;
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < 8; ++x) s += glyph[r * 8 + x] ? '#' : '.';
    s += '\n';
  }
  return s;
}

int set_pixels(const uint8_t* glyph, int rows) {
  int n = 0;
  for (int i = 0; i < rows * 8; ++i) n += glyph[i] != 0;
  return n;
}

}  // namespace

TEST(FontTables, MetricsOfTheBuiltInFonts) {
  font_tables_load();
  struct Case {
    int font, width, height;
  } cases[] = {{8, 8, 8}, {9, 16, 8}, {14, 8, 14}, {15, 16, 14}, {16, 8, 16}, {17, 16, 16}};
  for (const Case& c : cases) {
    EXPECT_EQ(font_cell_width(c.font), c.width) << c.font;
    EXPECT_EQ(font_cell_height(c.font), c.height) << c.font;
    EXPECT_EQ(font_flags(c.font), FONT_FLAG_MONOSPACE) << c.font;
    EXPECT_TRUE(font_is_builtin(c.font)) << c.font;
  }
  for (int font : {0, 7, 10, 13, 18, 32, 48}) {
    EXPECT_EQ(font_cell_width(font), 0) << font;
    EXPECT_FALSE(font_is_builtin(font)) << font;
  }
}

TEST(FontTables, GlyphBytesAreZeroOr255) {
  font_tables_load();
  for (int i = 0; i < GLYPHS_8X8_SIZE; ++i) ASSERT_TRUE(Glyphs8x8[i] == 0 || Glyphs8x8[i] == 255) << i;
  for (int i = 0; i < GLYPHS_8X16_SIZE; ++i) ASSERT_TRUE(Glyphs8x16[i] == 0 || Glyphs8x16[i] == 255) << i;
}

TEST(FontTables, CodePage437Shapes) {
  font_tables_load();
  struct Case {
    const char* what;
    int code;
    int min_set, max_set;  // set pixels in the 8x16 glyph
  } cases[] = {
      {"0 is blank", 0, 0, 0},       {"space is blank", 32, 0, 0},  {"255 is blank", 255, 0, 0},
      {"1 a face", 1, 20, 70},      {"3 a heart", 3, 15, 50},      {"176 light shade", 176, 20, 50},
      {"178 dark shade", 178, 70, 110}, {"201 double corner", 201, 10, 60},
      {"225 sharp s", 225, 10, 50},  {"248 degree", 248, 4, 20},
  };
  for (const Case& c : cases) {
    int n = set_pixels(Glyphs8x16 + 128 * c.code, 16);
    EXPECT_GE(n, c.min_set) << c.what;
    EXPECT_LE(n, c.max_set) << c.what;
  }
  EXPECT_EQ(set_pixels(Glyphs8x16 + 128 * 219, 16), 128) << "219 is a full block";
  EXPECT_EQ(set_pixels(Glyphs8x8 + 64 * 219, 8), 64) << "219 is a full block";
  EXPECT_EQ(set_pixels(Glyphs8x8 + 64 * 32, 8), 0);
  EXPECT_EQ(glyph_rows(Glyphs8x16 + 128 * 'A' + 8 * 2, 1), "...#....\n") << "the apex of A";
  EXPECT_EQ(font_glyph(14, 'A'), Glyphs8x16 + 128 * 'A' + 8) << "the 14-row fonts skip row 0";
  EXPECT_EQ(font_glyph(9, 'A'), Glyphs8x8 + 64 * 'A');
  EXPECT_EQ(font_glyph(33, 'A'), nullptr);
}

TEST(FontTables, EightByEightUsesCodePage437WhereCodePage865Differs) {
  font_tables_load();
  // 0x9B is the cent sign (a vertical stroke through a c), not 865's o with a stroke;
  // 0x9D the yen sign; 0xAF the right-pointing guillemet.
  EXPECT_EQ(glyph_rows(Glyphs8x8 + 64 * 0x9B, 8),
            "...##...\n...##...\n.######.\n##......\n##......\n.######.\n...##...\n...##...\n");
  EXPECT_EQ(glyph_rows(Glyphs8x8 + 64 * 0xAF, 8),
            "........\n##..##..\n.##..##.\n..##..##\n.##..##.\n##..##..\n........\n........\n");
  const uint8_t* yen = Glyphs8x8 + 64 * 0x9D;
  EXPECT_EQ(glyph_rows(yen, 1), ".##..##.\n");
  EXPECT_EQ(glyph_rows(yen + 8 * 5, 1), ".######.\n");
}
