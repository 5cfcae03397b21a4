// Text pages into frames: every built-in font read back into cells, blinking, the cursor
// and its shapes, and the incremental redraw that leaves unchanged cells as the previous
// frame had them.
#include "tests/display/frame_support.h"

#include <gtest/gtest.h>

namespace {

uint32_t pixel_of(int32_t slot, int32_t x, int32_t y) {
  const SoftwareFrame& f = FrameRing[slot];
  return f.pixels[size_t(y) * f.width + x];
}

// The frame's cells as text, one string per row.
std::vector<std::string> rows_of(const std::vector<testkit::FrameCell>& cells, int32_t columns) {
  std::vector<std::string> rows;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i % size_t(columns) == 0) rows.emplace_back();
    rows.back() += cells[i].matched ? char(cells[i].code) : '?';
  }
  return rows;
}

TEST(TextFrame, EveryBuiltinFontReadsBackAsThePageCells) {
  struct Font {
    int32_t font, cell_width, cell_height;
  } fonts[] = {{8, 8, 8}, {9, 16, 8}, {14, 8, 14}, {15, 16, 14}, {16, 8, 16}, {17, 16, 16}};
  struct Text {
    int32_t row;
    const char* text;
    uint8_t attr;
  } texts[] = {{0, "Kerem adja", 0x1E}, {1, "meg a nevet", 0x4F}, {2, "#42 = 6*7 ok", 0x70}};
  for (const Font& f : fonts) {
    display_fresh();
    ImageRecord* r = text_page_show(13, 3, f.font);
    for (const Text& t : texts) text_put(r, 0, t.row, t.text, t.attr);
    produce_frame();
    int32_t slot = newest_ready();
    ASSERT_GE(slot, 0) << "font " << f.font;
    EXPECT_EQ(FrameRing[slot].width, 13 * f.cell_width) << "font " << f.font;
    EXPECT_EQ(FrameRing[slot].height, 3 * f.cell_height) << "font " << f.font;
    std::vector<testkit::FrameCell> cells = slot_cells(slot, f.font);
    ASSERT_EQ(cells.size(), 39u);
    for (const Text& t : texts) {
      for (int32_t c = 0; c < 13; ++c) {
        const uint8_t* cell = image_data(r) + (size_t(t.row) * 13 + c) * 2;
        const testkit::FrameCell& got = cells[size_t(t.row) * 13 + c];
        EXPECT_TRUE(got.matched) << "font " << f.font << " row " << t.row << " column " << c;
        EXPECT_EQ(got.code, cell[0]) << "font " << f.font << " row " << t.row << " column " << c;
        // A blank shows no foreground: only its background colour can be read back.
        const uint8_t mask = cell[0] == ' ' ? 0x70 : 0xFF;
        EXPECT_EQ(got.attribute & mask, cell[1] & mask)
            << "font " << f.font << " row " << t.row << " column " << c;
        EXPECT_FALSE(got.cursor);
      }
    }
  }
}

TEST(TextFrame, FortyColumnsInTheWideFontFillSixHundredFortyByFourHundred) {
  display_fresh();
  width_set(0, 40, 25, 3);
  ASSERT_EQ(error_take(), 0);
  ImageRecord* r = load_acquire(DisplayPage.record);
  ASSERT_EQ(r->font, 17);
  print("Hany csillagot szeretne?", true);
  produce_frame();
  int32_t slot = newest_ready();
  ASSERT_GE(slot, 0);
  EXPECT_EQ(FrameRing[slot].width, 640);
  EXPECT_EQ(FrameRing[slot].height, 400);
  EXPECT_EQ(rows_of(slot_cells(slot, 17), 40)[0].substr(0, 24), "Hany csillagot szeretne?");
  // Every glyph column is two equal frame pixels wide: the left half of 'H' is its first
  // column, lit on the rows where the glyph's column 0 is.
  const uint8_t* glyph = font_glyph(16, 'H');
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x)
      EXPECT_EQ(pixel_of(slot, x, y), image_palette(r)[glyph[8 * y + x / 2] ? 7 : 0])
          << x << "," << y;
}

TEST(TextFrame, ABlinkingCellHidesItsCharacterWhileBitThreeOfTheCounterIsSet) {
  struct Case {
    int32_t frame_counter;
    bool blink_shown;
  } cases[] = {{0, true}, {7, true}, {8, false}, {15, false}, {16, true}, {24, false}};
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = text_page_show(4, 1, 16);
    cell_put(r, 0, 0, 'X', 0x87);  // blinking light grey on black
    cell_put(r, 1, 0, 'Y', 0x07);  // the same, not blinking
    cell_put(r, 2, 0, 'Z', 0x9E);  // blinking yellow on blue
    store_release(FrameCounter, c.frame_counter);
    produce_frame();
    std::vector<testkit::FrameCell> cells = slot_cells(newest_ready(), 16);
    if (c.blink_shown) {
      EXPECT_EQ(cells[0].code, 'X') << "counter " << c.frame_counter;
      EXPECT_EQ(cells[0].attribute, 0x07);
      EXPECT_EQ(cells[2].code, 'Z');
      EXPECT_EQ(cells[2].attribute, 0x1E);
    } else {
      EXPECT_EQ(cells[0].code, ' ') << "counter " << c.frame_counter;
      EXPECT_EQ(cells[0].attribute, 0x07) << "only the black background";
      EXPECT_EQ(cells[2].code, ' ');
      EXPECT_EQ(cells[2].attribute, 0x17) << "only the blue background";
    }
    EXPECT_EQ(cells[1].code, 'Y') << "a cell without the blink bit always shows";
  }
}

TEST(TextFrame, TheBlinkPhaseFlipRedrawsBlinkingCellsWithNothingElseChanged) {
  display_fresh();
  ImageRecord* r = text_page_show(4, 1, 16);
  cell_put(r, 0, 0, 'X', 0x87);
  produce_frame();
  renderer_take();
  store_release(FrameCounter, 8);
  produce_frame();
  EXPECT_EQ(slot_cells(newest_ready(), 16)[0].code, ' ');
  renderer_take();
  store_release(FrameCounter, 16);
  produce_frame();
  EXPECT_EQ(slot_cells(newest_ready(), 16)[0].code, 'X');
}

TEST(TextFrame, TheCursorStandsOnItsCellOrAtTheStartOfTheNextRow) {
  struct Case {
    const char* name;
    int32_t column, row, pending_newline;  // as the page holds them (1-based)
    int32_t frame_counter;
    int32_t cell;  // where the cursor shows (0-based index), -1 nowhere
  } cases[] = {
      {"on its cell", 3, 1, 0, 8, 2},
      {"a pending new line of the second kind: next row, first column", 5, 1, 2, 8, 5},
      {"the same on the last row stays put", 5, 3, 2, 8, 14},
      {"a pending new line of the first kind stays put", 5, 1, 1, 8, 4},
      {"hidden in the cursor's off phase", 3, 1, 0, 0, -1},
  };
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = text_page_show(5, 3, 16);
    text_put(r, 0, 0, "abcde", 0x0A);
    r->cursor_visible = 1;
    r->cursor_column = int16_t(c.column);
    r->cursor_row = int16_t(c.row);
    r->pending_newline = uint8_t(c.pending_newline);
    store_release(FrameCounter, c.frame_counter);
    produce_frame();
    int32_t slot = newest_ready();
    std::vector<testkit::FrameCell> cells = slot_cells(slot, 16);
    for (int32_t i = 0; i < 15; ++i) {
      EXPECT_EQ(cells[i].cursor, i == c.cell) << c.name << ", cell " << i;
      EXPECT_TRUE(cells[i].matched) << c.name << ", cell " << i;
    }
    if (c.cell < 0) continue;
    // The default shape: the underline on row 14, in the cell's foreground colour.
    const uint8_t fg = image_data(r)[c.cell * 2 + 1] & 15;
    const int32_t x0 = (c.cell % 5) * 8, y0 = (c.cell / 5) * 16;
    for (int32_t x = 0; x < 8; ++x)
      EXPECT_EQ(pixel_of(slot, x0 + x, y0 + 14), image_palette(r)[fg]) << c.name;
  }
}

TEST(TextFrame, TheCursorShapeCoversItsRowsInTheFrame) {
  struct Case {
    int32_t start, stop;
    int32_t first, last;  // rows of a 16-row cell in the cursor's colour
  } cases[] = {{0, 7, 0, 15}, {6, 7, 13, 14}, {7, 6, 6, 15}, {4, 4, 14, 14}};
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = text_page_show(2, 1, 16);
    cell_put(r, 0, 0, ' ', 0x1C);  // light red on blue
    r->cursor_visible = 1;
    r->cursor_start = uint8_t(c.start);
    r->cursor_stop = uint8_t(c.stop);
    store_release(FrameCounter, 8);
    produce_frame();
    int32_t slot = newest_ready();
    for (int32_t y = 0; y < 16; ++y) {
      bool covered = y >= c.first && y <= c.last;
      uint32_t want = image_palette(r)[covered ? 12 : 1];
      for (int32_t x = 0; x < 8; ++x)
        EXPECT_EQ(pixel_of(slot, x, y), want) << c.start << "-" << c.stop << " row " << y;
    }
  }
}

TEST(TextFrame, OnePrintedCharacterChangesOnlyTheGlyphPixelsOfItsCell) {
  display_fresh();
  ImageRecord* r = load_acquire(DisplayPage.record);  // SCREEN 0: 80 x 25, font 16
  ASSERT_EQ(r->font, 16);
  r->cursor_visible = 1;  // in the off phase: not drawn, but its cell is tracked
  produce_frame();
  int32_t before = renderer_take();
  ASSERT_GE(before, 0);
  print("A", false);
  produce_frame();
  int32_t after = newest_ready();
  ASSERT_GE(after, 0);
  ASSERT_NE(after, before);
  int32_t glyph_pixels = 0;
  for (int32_t i = 0; i < 128; ++i) glyph_pixels += font_glyph(16, 'A')[i] != 0;
  int32_t differing = 0, outside = 0;
  for (int32_t y = 0; y < 400; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      if (pixel_of(after, x, y) == pixel_of(before, x, y)) continue;
      ++differing;
      outside += x >= 8 || y >= 16;
    }
  }
  EXPECT_EQ(differing, glyph_pixels);
  EXPECT_EQ(outside, 0);
}

TEST(TextFrame, OnlyChangedCellsAndTheOldCursorCellAreDrawnAgain) {
  // Marks in the previous frame show which cells the next frame drew again (the mark is
  // gone) and which it took over from the previous one (the mark is still there).
  struct Case {
    const char* name;
    void (*change)(ImageRecord* r);
    int32_t redrawn[2];  // cells drawn again, -1 for none
    int32_t kept[3];     // marked cells that must keep their mark
  } cases[] = {
      {"a printed character",
       [](ImageRecord* r) {
         text_put(r, 0, 0, "A", 0x07);
         r->cursor_column = 2;
       },
       {0, -1},
       {1, 5, 12}},
      {"the cursor moves with the phase unchanged",
       [](ImageRecord* r) {
         r->cursor_column = 3;
         r->cursor_row = 2;
       },
       {0, -1},
       {1, 10 + 2, 5}},
      {"a character away from the cursor", [](ImageRecord* r) { text_put(r, 5, 0, "z", 0x07); },
       {5, -1},
       {0, 1, 12}},
  };
  const uint32_t MARK = 0xFF123456u;
  for (const Case& c : cases) {
    display_fresh();
    ImageRecord* r = text_page_show(10, 3, 16);
    r->cursor_visible = 1;
    store_release(FrameCounter, 8);  // the cursor phase stays 1 throughout
    produce_frame();
    int32_t base = renderer_take();
    SoftwareFrame& f = FrameRing[base];
    for (int32_t cell = 0; cell < 30; ++cell)
      f.pixels[size_t(cell / 10) * 16 * f.width + size_t(cell % 10) * 8 + 3] = MARK;
    c.change(r);
    produce_frame();
    int32_t next = newest_ready();
    ASSERT_GE(next, 0) << c.name;
    auto marked = [&](int32_t cell) {
      return pixel_of(next, (cell % 10) * 8 + 3, (cell / 10) * 16) == MARK;
    };
    for (int32_t cell : c.redrawn) {
      if (cell >= 0) {
        EXPECT_FALSE(marked(cell)) << c.name << ": cell " << cell << " redrawn";
      }
    }
    for (int32_t cell : c.kept) EXPECT_TRUE(marked(cell)) << c.name << ": cell " << cell << " kept";
  }
}

TEST(TextFrame, APaletteChangeRedrawsEveryCell) {
  display_fresh();
  ImageRecord* r = text_page_show(6, 2, 16);
  text_put(r, 0, 1, "Koszon", 0x03);
  produce_frame();
  renderer_take();
  image_palette(r)[3] = 0xFF804020u;
  produce_frame();
  int32_t slot = newest_ready();
  uint32_t palette[16];
  for (int32_t i = 0; i < 16; ++i) palette[i] = image_palette(r)[i];
  std::vector<testkit::FrameCell> cells = slot_cells(slot, 16, palette);
  EXPECT_EQ(rows_of(cells, 6)[1], "Koszon");
  EXPECT_EQ(cells[6].attribute, 0x03);
}

// The renderer holds two frames while it switches between them, and the producer has to
// overwrite the newest frame, the one its cell copy describes. The frame it can start from
// is then older than its copy: every cell is drawn.
TEST(TextFrame, AnOlderBaseThanTheLastTextFrameMeansAFullRedraw) {
  display_fresh();
  ImageRecord* r = text_page_show(8, 1, 16);
  text_put(r, 0, 0, "a", 0x07);
  produce_frame();
  int32_t first = renderer_take();
  text_put(r, 1, 0, "b", 0x07);
  produce_frame();
  int32_t second = newest_ready();
  ASSERT_TRUE(compare_exchange(FrameRing[second].state, FRAME_READY, FRAME_SHOWN));
  text_put(r, 2, 0, "c", 0x07);
  produce_frame();  // into the free slot
  ASSERT_EQ(slots_in(FRAME_SHOWN), 2);
  text_put(r, 3, 0, "d", 0x07);
  produce_frame();  // overwrites the frame with "c", starting from the one with "ab"
  int32_t slot = newest_ready();
  ASSERT_GE(slot, 0);
  EXPECT_NE(slot, first);
  EXPECT_NE(slot, second);
  EXPECT_EQ(rows_of(slot_cells(slot, 16), 8)[0], "abcd    ");
}

}  // namespace
