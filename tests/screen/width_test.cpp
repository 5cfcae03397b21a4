// WIDTH: text geometries, fonts that fit graphics modes, the switch back to text, program
// images as the screen, the printer width, and refused values.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

// Each case starts from a fresh start-up screen with yellow on blue "gone" printed, so the checks
// show that WIDTH blanks every page in attribute 7, resets the colours to 7 on 0 and homes the
// cursor, whatever was there before.
TEST(WidthText, RebuildsTheScreenWithTheGeometryAndFont) {
  struct Case {
    const char* what;
    int columns, rows, flags;
    // flags marks which values were given, as the case names show: 1 for columns only, 2 for rows
    // only, 3 for both. width and height are the expected page size in cells, and page_bytes is
    // width x height x 2, for example 40 x 25 x 2 = 2048.
    int width, height, font, page_bytes, pages_in_memory;
  } cases[] = {
      {"WIDTH 40", 40, 0, 1, 40, 25, 17, 2048, 8},
      {"WIDTH 80, 43", 80, 43, 3, 80, 43, 14, 6880, 8},
      {"WIDTH , 60", 0, 60, 2, 80, 60, 8, 9600, 6},
      {"WIDTH , 50", 0, 50, 2, 80, 50, 8, 8000, 8},
      {"WIDTH 40, 43", 40, 43, 3, 40, 43, 15, 3440, 8},
      {"WIDTH 132, 30", 132, 30, 3, 132, 30, 16, 7920, 8},
      {"WIDTH 200, 200", 200, 200, 3, 200, 200, 8, 80000, 0},
  };
  // pages_in_memory in the table matches the pages that fit in 65536 bytes: 8 x 8000 = 64000 fits,
  // but 7 x 9600 = 67200 does not, so only 6 fit, and one 80000-byte page does not fit at all.
  for (const Case& c : cases) {
    screen_fresh();
    colour_set(14, 1, 0, 3);
    print("gone", false);
    width_set(0, c.columns, c.rows, c.flags);
    ASSERT_EQ(error_take(), 0) << c.what;
    for (int page = 0; page < 8; ++page) {
      const ImageRecord* r = page_record(page);
      EXPECT_EQ(r->width, c.width) << c.what;
      EXPECT_EQ(r->height, c.height) << c.what;
      EXPECT_EQ(r->font, c.font) << c.what;
      EXPECT_EQ(r->view_bottom, c.height - 1) << c.what;
      bool in_memory = page < c.pages_in_memory;
      // Pages that fit lie back to back from 0xB8000; page 3 under WIDTH 40 starts at 0xB8000 + 3
      // x 2048.
      EXPECT_EQ(image_data(r) == DosMemory + 0xB8000 + page * c.page_bytes, in_memory)
          << c.what << ", page " << page;
      // A page that does not fit must hold its data in memory owned by its record instead.
      EXPECT_EQ(bool(r->flags & IMAGE_DATA_OWNED), !in_memory) << c.what << ", page " << page;
      // ASSERT stops at the first non-blank row rather than reporting every row of a large page.
      for (int row = 1; row <= r->height; ++row) ASSERT_TRUE(row_blank(r, row)) << c.what << ", page " << page;
    }
    const ImageRecord* w = WritePage.record;
    EXPECT_EQ(w->foreground, 7u) << c.what;
    EXPECT_EQ(w->background, 0u) << c.what;
    EXPECT_EQ(w->cursor_row, 1) << c.what;
    EXPECT_EQ(w->cursor_column, 1) << c.what;
    EXPECT_EQ(DefaultScreenUntouched, 0) << c.what;
  }
}

// 80 x 25 is the start-up geometry, with both values and with columns alone, so the printed text
// survives; rebuilding the screen would have blanked row 1.
TEST(WidthText, SameGeometryChangesNothing) {
  screen_fresh();
  print("stays", false);
  width_set(0, 80, 25, 3);
  width_set(0, 80, 0, 1);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(row_text(WritePage.record, 1), "stays");
}

// The mode must stay graphics in every case: only the font changes to one that fits the asked
// grid, and an omitted value keeps the current one.
TEST(WidthGraphics, PicksTheFontThatFitsTheGrid) {
  struct Case {
    const char* what;
    int mode, columns, rows, flags;
    int font_after;
  } cases[] = {
      {"SCREEN 13: WIDTH , 25 keeps font 8", 13, 0, 25, 2, 8},
      {"SCREEN 9: WIDTH 80, 43", 9, 80, 43, 3, 8},
      {"SCREEN 9: WIDTH , 25", 9, 0, 25, 2, 14},
      {"SCREEN 12: WIDTH 80, 60", 12, 80, 60, 3, 8},
      {"SCREEN 12: WIDTH , 30", 12, 0, 30, 2, 16},
      {"SCREEN 12: WIDTH 80 keeps the tall font", 12, 80, 0, 1, 16},
      {"SCREEN 1: WIDTH 40", 1, 40, 0, 1, 8},
  };
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    width_set(0, c.columns, c.rows, c.flags);
    ASSERT_EQ(error_take(), 0) << c.what;
    EXPECT_EQ(WritePage.record->mode, c.mode) << c.what;
    EXPECT_EQ(WritePage.record->font, c.font_after) << c.what;
  }
}

TEST(WidthGraphics, NewFontReleasesOtherPagesAndKeepsColours) {
  screen_fresh();
  screen_set(12, 0, 0, 0, 1);
  // Page 2 is made first so its release by the font change can be seen.
  ASSERT_NE(page_get(2), 0);
  colour_set(4, 2, 0, 3);
  WritePage.record->cursor_row = 10;
  width_set(0, 80, 60, 3);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(PageTable.slots[2], 0);
  EXPECT_EQ(WritePage.record->foreground, 4u);
  EXPECT_EQ(WritePage.record->background, 2u);
  EXPECT_EQ(WritePage.record->cursor_row, 1);
  // 60 rows give a view bottom of 59, and the cursor returns to row 1 from row 10.
  EXPECT_EQ(WritePage.record->view_bottom, 59);
}

// When no graphics font fits the grid, WIDTH falls back to text mode 0 with the text geometry and
// font of the first test's table.
TEST(WidthGraphics, AGridThatFitsNoFontSwitchesToText) {
  struct Case {
    const char* what;
    int mode, columns, rows, flags;
    int width, height, font;
  } cases[] = {
      {"SCREEN 13: WIDTH , 50 (320 pixels count as 40 columns)", 13, 0, 50, 2, 40, 50, 9},
      {"SCREEN 12: WIDTH 40", 12, 40, 0, 1, 40, 25, 17},
      {"SCREEN 12: WIDTH 80, 43", 12, 80, 43, 3, 80, 43, 14},
      {"SCREEN 9: WIDTH 40, 25", 9, 40, 25, 3, 40, 25, 17},
  };
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    width_set(0, c.columns, c.rows, c.flags);
    ASSERT_EQ(error_take(), 0) << c.what;
    const ImageRecord* r = WritePage.record;
    EXPECT_EQ(r->mode, 0) << c.what;
    EXPECT_EQ(r->width, c.width) << c.what;
    EXPECT_EQ(r->height, c.height) << c.what;
    EXPECT_EQ(r->font, c.font) << c.what;
  }
}

// The program image is both written and shown. Page 1 and the changed palette entry are set up so
// the test can see the page released and the default palette reloaded, while the colours are kept.
TEST(WidthImage, ProgramImageScreenTakesTheSizeOfTheGrid) {
  screen_fresh();
  int32_t image = image_new(100, 100, 256, true);
  screen_set(image, 0, 0, 0, 1);
  colour_set(40, 41, 0, 3);
  palette_set_entry(5, 1, 0, false);
  ASSERT_NE(page_get(1), 0);
  width_set(0, 20, 10, 3);
  ASSERT_EQ(error_take(), 0);
  const ImageRecord* r = WritePage.record;
  // 20 columns x 10 rows come out as 160 x 160 pixels.
  EXPECT_EQ(r->width, 160);
  EXPECT_EQ(r->height, 160);
  EXPECT_EQ(r->foreground, 40u);
  EXPECT_EQ(r->background, 41u);
  EXPECT_EQ(image_palette(r)[5], DefaultPalette256[5]) << "the default palette is loaded again";
  EXPECT_EQ(PageTable.slots[1], 0);
  // The display slot keeps holding the image as its negated handle.
  EXPECT_EQ(load_acquire(DisplayPage.slot), -image);
  // Rows alone, matching the grid already set, leave the image as it is.
  width_set(0, 0, 10, 2);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(r->width, 160) << "no change";
}

TEST(WidthImage, SizesBeyondARecordAreRefusedAndMemoryFailureKeepsTheImage) {
  screen_fresh();
  int32_t image = image_new(16, 16, 32, true);
  set_write_page(image);
  width_set(0, 9000, 0, 1);  // 9000 x 8 pixels
  EXPECT_EQ(error_take(), 5);
  EXPECT_EQ(WritePage.record->width, 16);
  // Arming at 1 makes the first image-memory request fail, so resizing the image gives error 7.
  // The record keeps its width and its data.
  fault_arm(ImageMemoryFault, 1);
  width_set(0, 4, 0, 1);
  fault_disarm(ImageMemoryFault);
  EXPECT_EQ(error_take(), 7);
  EXPECT_EQ(WritePage.record->width, 16);
  EXPECT_NE(image_data(WritePage.record), nullptr);
}

// Every refused call must give error 5 and leave the write page, mode, font and printer width of
// 80 as they were. Device 2 is the printer, and device 1 is refused.
TEST(Width, RefusedValuesChangeNothing) {
  struct Case {
    const char* what;
    int mode, device, columns, rows, flags;
  } cases[] = {
      {"no value", 0, 0, 0, 0, 0},
      {"zero columns", 0, 0, 0, 25, 3},
      {"negative rows", 0, 0, 80, -1, 3},
      {"more columns than a record holds", 0, 0, 40000, 0, 1},
      {"graphics: neither fits nor is text", 12, 0, 100, 0, 1},
      {"graphics: 80 x 30 is not a text geometry", 13, 0, 80, 30, 3},
      {"printer width 0", 0, 2, 0, 0, 1},
      {"printer width 256", 0, 2, 256, 0, 1},
      {"printer with rows", 0, 2, 80, 10, 3},
      {"device 1", 0, 1, 80, 0, 1},
  };
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    int32_t write = WritePage.slot;
    int32_t font = WritePage.record->font;
    width_set(c.device, c.columns, c.rows, c.flags);
    EXPECT_EQ(error_take(), 5) << c.what;
    EXPECT_EQ(WritePage.slot, write) << c.what;
    EXPECT_EQ(WritePage.record->mode, c.mode) << c.what;
    EXPECT_EQ(WritePage.record->font, font) << c.what;
    EXPECT_EQ(PrinterWidth, 80) << c.what;
  }
}

// Setting the printer width leaves the screen geometry unchanged.
TEST(Width, PrinterWidthIsSet) {
  screen_fresh();
  width_set(2, 132, 0, 1);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(PrinterWidth, 132);
  EXPECT_EQ(page_record(0)->width, 80);
}

// A write and display page other than 0 survives the rebuild as the new page 0, still shown, with
// a palette of its own.
TEST(WidthGraphics, AnotherActivePageKeepsThePaletteItShows) {
  screen_fresh();
  screen_set(12, 0, 1, 0, 1 | 4);  // SCREEN 12, , 1: write and show page 1
  ASSERT_EQ(error_take(), 0);
  int32_t kept = WritePage.slot;
  width_set(0, 80, 60, 3);
  ASSERT_EQ(error_take(), 0);
  EXPECT_EQ(PageTable.slots[0], kept) << "the kept page is page 0 now";
  const ImageRecord* r = image_record(kept);
  EXPECT_TRUE(r->flags & IMAGE_PALETTE_OWNED);
  EXPECT_EQ(image_palette(r)[15], 0xFFFFFFFFu);
  EXPECT_EQ(load_acquire(DisplayPage.slot), kept);
}

TEST(WidthImage, PageOfAnImageScreenGetsItsOwnPaletteWhenTheImageLeavesTheScreen) {
  for (bool palette_fails : {false, true}) {
    screen_fresh();
    int32_t image = image_new(80, 80, 256, true);
    screen_set(image, 0, 1, 0, 1 | 4);
    ASSERT_EQ(error_take(), 0);
    int32_t kept = WritePage.slot;
    // The pixels work, the palette copy fails.
    fault_arm(ImageMemoryFault, palette_fails ? 2 : 0);
    width_set(0, 20, 0, 1);
    fault_disarm(ImageMemoryFault);
    if (palette_fails) {
      EXPECT_EQ(error_take(), 7);
      EXPECT_EQ(image_record(kept)->width, 80) << "nothing changed";
      // On failure the image is still in slot 0 and the kept page still has 80 columns.
      EXPECT_EQ(PageTable.slots[0], -image);
      continue;
    }
    ASSERT_EQ(error_take(), 0);
    EXPECT_EQ(image_record(kept)->width, 160);
    // Freeing the image must succeed, and the kept page must still read the default palette
    // through its own copy.
    image_free(image, true);
    ASSERT_EQ(error_take(), 0) << "the image is an ordinary image again";
    EXPECT_EQ(image_palette(image_record(kept))[9], DefaultPalette256[9]);
  }
}
