// Text on pixel surfaces: glyphs drawn with the built-in fonts in the three print modes,
// wrapping and scrolling in pixel rows, and the width of text.
#include "tests/screen/screen_support.h"

#include "runtime/screen/fonts.h"

#include <gtest/gtest.h>

namespace {

// The WritePage's pixels of one character cell as '#' (foreground), '.' (background) and
// '?' (anything else), one line per pixel row.
std::string cell_pixels(const ImageRecord* r, int column, int row, uint8_t foreground, uint8_t background) {
  // fw and fh are the font's cell size in pixels. Cells are 1-based, so column 1 covers x from 0
  // to fw - 1, and the surface is read at one byte per pixel.
  int fw = font_cell_width(r->font), fh = font_cell_height(r->font);
  std::string s;
  for (int y = (row - 1) * fh; y < row * fh; ++y) {
    for (int x = (column - 1) * fw; x < column * fw; ++x) {
      uint8_t p = image_data(r)[y * r->width + x];
      s += p == foreground ? '#' : p == background ? '.' : '?';
    }
    s += '\n';
  }
  return s;
}

// The glyph tables hold one byte per pixel, eight per row; doubled writes each pixel twice, making
// a 16-pixel-wide cell.
std::string glyph_text(const uint8_t* glyph, int rows, bool doubled) {
  std::string s;
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < 8; ++x) s += doubled ? std::string(2, glyph[r * 8 + x] ? '#' : '.') : std::string(1, glyph[r * 8 + x] ? '#' : '.');
    s += '\n';
  }
  return s;
}

}  // namespace

// Font 14 draws 14 rows of an 8x16 glyph starting one row in (8 bytes), and font 17 draws the 8x16
// glyph at double width. After one character the cursor column is 2.
TEST(PixelText, GlyphsOfEachBuiltInFont) {
  struct Case {
    int mode, font;
    const uint8_t* glyph;
    int rows;
    bool doubled;
  } cases[] = {
      {13, 8, Glyphs8x8 + 64 * 'G', 8, false},
      {9, 14, Glyphs8x16 + 128 * 'G' + 8, 14, false},
      {12, 16, Glyphs8x16 + 128 * 'G', 16, false},
      {12, 17, Glyphs8x16 + 128 * 'G', 16, true},
  };
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    font_select(c.font, 0, false);
    colour_set(2, 0, 0, 1);
    print("G", false);
    ASSERT_EQ(error_take(), 0);
    EXPECT_EQ(cell_pixels(WritePage.record, 1, 1, 2, 0), glyph_text(c.glyph, c.rows, c.doubled)) << "font " << c.font;
    EXPECT_EQ(WritePage.record->cursor_column, 2);
  }
}

// The cell is first filled with colour 9. Print mode 1 draws only the glyph's set pixels, mode 2
// only its clear pixels, and mode 3 both; pixels that are not drawn keep 9 and show as '?'.
TEST(PixelText, PrintModesDrawForegroundBackgroundOrBoth) {
  struct Case {
    int print_mode;
    char set_pixel, clear_pixel;  // what the cell shows afterwards over a colour-9 fill
  } cases[] = {{1, '#', '?'}, {2, '?', '.'}, {3, '#', '.'}};
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(13, 0, 0, 0, 1);
    cls(0, 9, 3);
    WritePage.record->print_mode = uint8_t(c.print_mode);
    colour_set(4, 1, 0, 3);
    print("\xDB ", false);  // a full block, then a blank
    std::string block = cell_pixels(WritePage.record, 1, 1, 4, 1);
    std::string blank = cell_pixels(WritePage.record, 2, 1, 4, 1);
    EXPECT_EQ(block.find_first_not_of(std::string(1, c.set_pixel) + "\n"), std::string::npos) << c.print_mode;
    EXPECT_EQ(blank.find_first_not_of(std::string(1, c.clear_pixel) + "\n"), std::string::npos) << c.print_mode;
  }
}

// A 320-pixel width gives 40 columns, so 41 characters wrap once and leave the cursor at row 2,
// column 2. 39 more fill row 2 to its end; the cursor then stays at column 40 with pending_newline
// set instead of moving to row 3.
TEST(PixelText, WrapsAtTheLastWholeCellAndParksAtTheEdge) {
  screen_fresh();
  screen_set(13, 0, 0, 0, 1);  // 40 columns of 8 pixels
  ImageRecord* r = WritePage.record;
  print(std::string(41, 'w'), false);
  EXPECT_EQ(r->cursor_row, 2);
  EXPECT_EQ(r->cursor_column, 2);
  print(std::string(39, 'p'), false);
  EXPECT_EQ(r->cursor_column, 40);
  EXPECT_EQ(r->pending_newline, 1);
  EXPECT_EQ(r->cursor_row, 2);
}

// After two printed lines, the first block has scrolled away and the second sits at pixel row 0.
// Text row 2 (pixels 8 to 15) is cleared to the background, written as given even when half
// transparent, and pixel row 16 is untouched at 0.
TEST(PixelText, NewLineScrollsPixelRowsAndClearsTheBottomTextRow) {
  for (int mode : {13, 32}) {
    screen_fresh();
    int32_t h = image_new(16, 24, mode, true);  // 2 columns, 3 rows of 8 pixels: window rows 1-2
    set_write_page(h);
    ImageRecord* r = WritePage.record;
    font_select(8, 0, false);
    uint32_t background = mode == 32 ? 0x80000000u : 0;  // half-transparent: written as it is
    r->foreground = mode == 32 ? 0xFFFFFFFFu : 7;
    r->background = background;
    print("\xDB", true);
    print("\xDB", true);
    EXPECT_EQ(r->cursor_row, 2);
    auto pixel = [&](int x, int y) -> uint32_t {
      if (mode == 32) return reinterpret_cast<uint32_t*>(image_data(r))[y * 16 + x];
      return image_data(r)[y * 16 + x];
    };
    EXPECT_EQ(pixel(0, 0), r->foreground) << "mode " << mode << ": the second block scrolled up";
    EXPECT_EQ(pixel(0, 8), background) << "mode " << mode;
    EXPECT_EQ(pixel(0, 15), background) << "mode " << mode;
    EXPECT_EQ(pixel(0, 16), 0u) << "mode " << mode << ": row 3 is outside the window";
  }
}

// A 5 x 3 surface is smaller than one 8 x 8 cell. Two full blocks must set all 15 pixels to colour
// 1 and give no error.
TEST(PixelText, GlyphsAreClippedToASurfaceSmallerThanACell) {
  screen_fresh();
  int32_t h = image_new(5, 3, 13, true);
  set_write_page(h);
  colour_set(1, 0, 0, 1);
  print("\xDB\xDB", true);
  EXPECT_EQ(error_take(), 0);
  const uint8_t* p = image_data(image_record(-h));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(p[i], 1) << i;
}

TEST(PixelText, TabOnAPageNarrowerThanEightColumnsEndsAtTheRowEnd) {
  // 6 and 5 columns of 8 pixels: no multiple-of-8 column exists, so the tab stops where the
  // row ends instead of printing spaces for ever.
  for (int width : {48, 40}) {
    screen_fresh();
    int32_t h = image_new(width, 64, 13, true);
    set_write_page(h);
    font_select(8, 0, false);
    ImageRecord* r = WritePage.record;
    r->cursor_column = 3;
    print("\t|", true);
    EXPECT_EQ(r->cursor_row, 3) << width << ": the '|' on row 2, then the new line";
    print("\t", false);
    EXPECT_EQ(r->cursor_column, width / 8) << width << ": a final tab parks at the edge";
    EXPECT_EQ(r->pending_newline, 1);
    EXPECT_EQ(error_take(), 0);
  }
}

// On the text page, width is counted in characters (5). On a mode 13 image it is pixels: 5 x 8 =
// 40, and 80 once font 17 doubles each glyph's width. An empty string measures 0, and an unknown
// handle gives 0 with error 258.
TEST(PrintWidth, CharactersOnTextPixelsWithFixedFonts) {
  screen_fresh();
  EXPECT_EQ(print_width_text(reinterpret_cast<const uint8_t*>("hello"), 5, 0, false), 5);
  int32_t h = image_new(64, 64, 13, true);
  EXPECT_EQ(print_width_text(reinterpret_cast<const uint8_t*>("hello"), 5, h, true), 40);
  font_select(17, h, true);
  EXPECT_EQ(print_width_text(reinterpret_cast<const uint8_t*>("hello"), 5, h, true), 80);
  EXPECT_EQ(print_width_text(nullptr, 0, h, true), 0);
  EXPECT_EQ(print_width_text(reinterpret_cast<const uint8_t*>("x"), 1, -999, true), 0);
  EXPECT_EQ(error_take(), 258);
  EXPECT_EQ(glyph_advance('x'), 8);
}
