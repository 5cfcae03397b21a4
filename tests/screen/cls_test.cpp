// CLS and VIEW PRINT on the text screen and on pixel surfaces.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

namespace {

// Fills every row of the WritePage with a letter of its own.
void fill_rows(ImageRecord* r) {
  // Row 1 gets 'A', row 2 'B', and so on to row 25's 'Y' in column 1, so any row that CLS leaves
  // alone keeps a visible letter.
  for (int row = 1; row <= r->height; ++row) {
    r->cursor_row = int16_t(row);
    r->cursor_column = 1;
    draw_char(uint8_t('A' + row - 1));
  }
  // Leaves the cursor away from home, so a test can tell that CLS moved it back to row 1, column
  // 1.
  r->cursor_row = 7;
  r->cursor_column = 9;
}

}  // namespace

TEST(Cls, TypesClearTheirPartsOfTheStartUpScreen) {
  // In these cases, flags 1 goes with a given type and flags 2 with a given colour; "CLS" alone
  // passes neither.
  struct Case {
    const char* what;
    int type, flags;
    int first_cleared, last_cleared;  // rows; 0 = none
    bool clears_row_25;
  } cases[] = {
      {"CLS", 0, 0, 1, 24, true},
      {"CLS 0", 0, 1, 1, 24, true},
      {"CLS 1 leaves a text page alone", 1, 1, 0, 0, false},
      {"CLS 2", 2, 1, 1, 24, false},
  };
  // Each case starts from a fresh start-up screen and its filled rows, so one case's clearing
  // cannot hide another's.
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    fill_rows(r);
    cls(c.type, 0, c.flags);
    ASSERT_EQ(error_take(), 0) << c.what;
    for (int row = 1; row <= 24; ++row) {
      // A first_cleared of 0 makes every row here count as kept; for example, CLS 1 on this text
      // page must leave rows 1 to 24 with their letters.
      bool cleared = c.first_cleared && row >= c.first_cleared && row <= c.last_cleared;
      EXPECT_EQ(row_blank(r, row), cleared) << c.what << ", row " << row;
    }
    EXPECT_EQ(row_blank(r, 25), c.clears_row_25) << c.what;
    // The cursor goes home in every case, even for CLS 1, which clears no row.
    EXPECT_EQ(r->cursor_row, 1) << c.what;
    EXPECT_EQ(r->cursor_column, 1) << c.what;
  }
}

TEST(Cls, WindowOnlyClearingFollowsViewPrint) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  fill_rows(r);
  // A window of rows 5 to 10; CLS 2 must clear just those six rows and put the cursor on the
  // window's top row, not row 1.
  view_print(5, 10, true);
  cls(2, 0, 1);
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(row_blank(r, row), row >= 5 && row <= 10) << "row " << row;
  EXPECT_EQ(r->cursor_row, 5);
}

// The expected attribute puts the background in the high four bits and the foreground in the low
// four: 1 and 14 give 0x1E. Foreground 30 is 16 plus 14, and the 16 shows as 0x80, giving 0x9E. A
// given colour 12 keeps only its low three bits, 4, so it yields 0x47 just as colour 4 does.
TEST(Cls, ColoursOfTheBlankCells) {
  struct Case {
    const char* what;
    int foreground, background;
    int64_t colour;
    int flags;
    uint8_t attribute;
  } cases[] = {
      {"COLOR 14, 1: CLS", 14, 1, 0, 0, 0x1E},
      {"COLOR 30, 1 blinks", 30, 1, 0, 0, 0x9E},
      {"a given colour is the background", 7, 0, 4, 2, 0x47},
      {"only the low three bits of the background show", 7, 0, 12, 2, 0x47},
  };
  for (const Case& c : cases) {
    screen_fresh();
    colour_set(c.foreground, c.background, 0, 3);
    cls(0, c.colour, c.flags);
    ASSERT_EQ(error_take(), 0) << c.what;
    // Both the first row and row 25 are checked, so the colour must reach the bottom row too.
    EXPECT_TRUE(row_blank(WritePage.record, 1, c.attribute)) << c.what;
    EXPECT_TRUE(row_blank(WritePage.record, 25, c.attribute)) << c.what;
  }
}

TEST(Cls, RefusedArgumentsChangeNothing) {
  struct Case {
    const char* what;
    int mode, type;
    int64_t colour;
    int flags;
  } cases[] = {
      {"type 3", 0, 3, 0, 1},
      {"type -1", 0, -1, 0, 1},
      {"colour above the text mask", 0, 0, 0x10000, 2},
      {"negative colour", 0, 0, -1, 2},
      {"colour 16 in mode 12", 12, 0, 16, 2},
      {"colour 256 in mode 13", 13, 0, 256, 3},
  };
  // Every refused call must raise error 5 and leave the cursor and the text on the screen as they
  // were.
  for (const Case& c : cases) {
    screen_fresh();
    screen_set(c.mode, 0, 0, 0, 1);
    ImageRecord* r = WritePage.record;
    r->cursor_row = 3;
    r->cursor_column = 4;
    // Only a text page can be read back as text; on the pixel modes, only the cursor row is
    // checked.
    if (r->is_text) print("keep", false);
    cls(c.type, c.colour, c.flags);
    EXPECT_EQ(error_take(), 5) << c.what;
    EXPECT_EQ(r->cursor_row, 3) << c.what;
    if (r->is_text) {
      // "keep" was printed from column 4, so three blank cells come before it.
      EXPECT_EQ(row_text(r, 3), "   keep") << c.what;
    }
  }
}

// Mode 13 is 320 by 200 at one byte per pixel; indexes 0, 319 and 320*199+319 are its top-left,
// top-right and bottom-right corners.
TEST(Cls, PixelSurfacesClearToTheColourAndCentreTheGraphicsCursor) {
  screen_fresh();
  screen_set(13, 0, 0, 0, 1);
  ImageRecord* r = WritePage.record;
  // Moved off the centre, so the check below shows that CLS put it back at 160, 100.
  r->last_x = 3;
  cls(0, 5, 2);
  EXPECT_EQ(error_take(), 0);
  for (int i : {0, 319, 320 * 199 + 319}) EXPECT_EQ(image_data(r)[i], 5) << i;
  EXPECT_FLOAT_EQ(r->last_x, 160.0f);
  EXPECT_FLOAT_EQ(r->last_y, 100.0f);

  // CLS 2 clears only the pixel rows of the text window (rows 1 to 24 of 8 pixels).
  cls(0, 9, 3);
  // Rows 1 to 24 of 8 pixels span pixel rows 0 to 191: row 191 takes colour 1, while row 192, the
  // first of row 25, keeps the 9 that the full clear left.
  cls(2, 1, 3);
  EXPECT_EQ(image_data(r)[320 * 191], 1);
  EXPECT_EQ(image_data(r)[320 * 192], 9);
}

// The colour has a partial alpha of 0x80; index 5 (row 1, column 1 of the 4 by 4 image) must hold
// it unchanged, not mixed with what was there.
TEST(Cls, TypeZeroOnA32BitImageFillsWithoutBlending) {
  screen_fresh();
  int32_t h = image_new(4, 4, 32, true);
  set_write_page(h);
  ImageRecord* r = WritePage.record;
  cls(0, 0x80FF0000u, 3);
  EXPECT_EQ(reinterpret_cast<uint32_t*>(image_data(r))[5], 0x80FF0000u);
  EXPECT_EQ(r->blend_disabled, 0) << "blending is switched back on";
}

TEST(ViewPrint, SetsTheWindowAndHomesTheCursor) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  // Eighty characters leave the cursor parked at the line's end with a new line pending, which
  // VIEW PRINT must cancel.
  print(std::string(80, 'x'), false);
  view_print(3, 20, true);
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(r->view_top, 3);
  EXPECT_EQ(r->view_bottom, 20);
  EXPECT_EQ(r->cursor_row, 3);
  EXPECT_EQ(r->cursor_column, 1);
  EXPECT_EQ(r->pending_newline, 0);
  view_print(0, 0, false);
  EXPECT_EQ(r->view_top, 1);
  EXPECT_EQ(r->view_bottom, 25) << "VIEW PRINT alone takes the whole page";
  EXPECT_EQ(r->cursor_row, 1);
}

// Each range has a top below 1, a bottom above the top's page, or a bottom before its top; the
// window stays at the start-up 1 to 24.
TEST(ViewPrint, RangesOutsideThePageAreRefused) {
  struct Case {
    int top, bottom;
  } cases[] = {{0, 5}, {5, 4}, {1, 26}, {26, 26}, {-3, 2}};
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    view_print(c.top, c.bottom, true);
    EXPECT_EQ(error_take(), 5) << c.top << " TO " << c.bottom;
    EXPECT_EQ(r->view_top, 1);
    EXPECT_EQ(r->view_bottom, 24);
  }
}

TEST(ViewPrint, BottomRowAloneClearsItOnANewLine) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  r->cursor_row = 25;
  print("old bottom row", false);
  r->cursor_row = 24;
  r->cursor_column = 1;
  print("row 24", false);
  // A one-row window on row 25, which lies outside the start-up window of rows 1 to 24.
  view_print(25, 25, true);
  print("", true);
  EXPECT_TRUE(row_blank(r, 25));
  EXPECT_EQ(row_text(r, 24), "row 24") << "only the one-row window scrolls";
  EXPECT_EQ(r->cursor_row, 25);
  EXPECT_EQ(r->cursor_column, 1);
}
