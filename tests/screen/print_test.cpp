// PRINT on the text screen: scrolling inside the window, the 80-character line and its
// pending new line, the fit check, tabs, print zones and control characters.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(PrintScroll, TwentyFourthLineScrollsRowsOneToTwentyFourOnly) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  // Row 25 lies outside the window: PRINT never touches it.
  r->cursor_row = 25;
  print("row 25", false);
  r->cursor_row = 1;
  r->cursor_column = 1;
  for (int i = 1; i <= 23; ++i) print("line " + std::to_string(i), true);
  EXPECT_EQ(r->cursor_row, 24);
  EXPECT_EQ(row_text(r, 1), "line 1");
  EXPECT_EQ(row_text(r, 23), "line 23");
  print("line 24", true);
  EXPECT_EQ(row_text(r, 1), "line 2") << "the first line scrolled away";
  EXPECT_EQ(row_text(r, 23), "line 24");
  EXPECT_TRUE(row_blank(r, 24));
  EXPECT_EQ(r->cursor_row, 24);
  EXPECT_EQ(r->cursor_column, 1);
  EXPECT_EQ(row_text(r, 25), "row 25");
}

// COLOR 14, 1 gives attribute 0x1E. The new line from row 24, the window's last row, scrolls, and
// the row brought in must be blank in that attribute rather than in the start-up 7.
TEST(PrintScroll, NewRowTakesTheCurrentColours) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  colour_set(14, 1, 0, 3);
  r->cursor_row = 24;
  print("x", true);
  EXPECT_TRUE(row_blank(r, 24, 0x1E));
}

// Eighty characters fill row 1 and park the cursor with a pending new line. The requested new line
// then takes that pending one, so the cursor ends on row 2, not row 3.
TEST(PrintLine, EightyCharactersWithNewLineUseOneRow) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  std::string line(80, 'a');
  print(line, true);
  EXPECT_EQ(row_text(r, 1), line);
  EXPECT_EQ(r->cursor_row, 2);
  EXPECT_EQ(r->cursor_column, 1);
  EXPECT_EQ(r->pending_newline, 0);
}

TEST(PrintLine, EightyCharactersWithoutNewLineParkTheCursor) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  r->cursor_row = 24;  // the window's bottom row: nothing scrolls yet
  // The new line from row 24 scrolls once, leaving "first" on row 23 and the cursor back at the
  // start of row 24.
  print("first", true);
  r->cursor_row = 24;
  std::string line(80, 'b');
  print(line, false);
  EXPECT_EQ(r->cursor_column, 80);
  EXPECT_EQ(r->cursor_row, 24);
  EXPECT_EQ(r->pending_newline, 1);
  EXPECT_EQ(row_text(r, 23), "first") << "nothing scrolled";
  print("", false);
  EXPECT_EQ(r->pending_newline, 1) << "an empty text keeps the cursor parked";
  // The pending new line is carried out before "c" is drawn: one scroll moves "first" to row 22
  // and the stars to row 23, then "c" goes to column 1 of row 24.
  print("c", false);
  EXPECT_EQ(r->pending_newline, 0);
  EXPECT_EQ(row_text(r, 22), "first") << "the parked line scrolled up once";
  EXPECT_EQ(row_text(r, 23), line);
  EXPECT_EQ(row_text(r, 24), "c");
  EXPECT_EQ(r->cursor_column, 2);
}

// The empty PRINT's new line and the parked cursor's pending one count as a single new line: row
// 2, column 1.
TEST(PrintLine, ParkedCursorEndsWithOneNewLineForAnEmptyPrint) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  print(std::string(80, 'd'), false);
  print("", true);
  EXPECT_EQ(r->pending_newline, 0);
  EXPECT_EQ(r->cursor_row, 2);
  EXPECT_EQ(r->cursor_column, 1);
}

// 85 = 80 + 5, so five characters wrap onto row 2 and the cursor stands after them in column 6.
TEST(PrintLine, LongTextWrapsAtTheRightEdge) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  print(std::string(85, 'e'), false);
  EXPECT_EQ(row_text(r, 1), std::string(80, 'e'));
  EXPECT_EQ(row_text(r, 2), std::string(5, 'e'));
  EXPECT_EQ(r->cursor_column, 6);
}

// An item is moved to the next row when column + length - 1 passes 80. The first two cases sit on
// either side of the edge. The third starts at column 1 and must stay there.
TEST(PrintFitCheck, MovesAnItemThatWouldNotFitToTheNextRow) {
  struct Case {
    int column;
    const char* item;
    int row_after, column_after;
  } cases[] = {
      {75, "Udvozlom ", 2, 1},   // 75 + 9 - 1 = 83 > 80
      {72, "Udvozlom ", 1, 72},  // 72 + 9 - 1 = 80 fits
      {1, "a text far longer than the eighty columns of one row of this screen, which wraps", 1, 1},
  };
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    r->cursor_column = int16_t(c.column);
    print_fit_check_text(reinterpret_cast<const uint8_t*>(c.item), int32_t(strlen(c.item)));
    EXPECT_EQ(r->cursor_row, c.row_after) << "column " << c.column;
    EXPECT_EQ(r->cursor_column, c.column_after) << "column " << c.column;
  }
}

// While a new line is pending, the fit check moves nothing and the pending flag stays set.
TEST(PrintFitCheck, NothingWhileANewLineIsPending) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  print(std::string(80, 'f'), false);
  print_fit_check_text(reinterpret_cast<const uint8_t*>("long item"), 9);
  EXPECT_EQ(r->cursor_row, 1);
  EXPECT_EQ(r->pending_newline, 1);
}

// From column c the tab writes spaces up to the column after the next multiple of 8. From 12, five
// spaces fill columns 12 to 16 and "|" lands in 17. From 79, two spaces fill columns 79 and 80, so
// "|" starts row 2.
TEST(PrintTab, SpacesUpToTheNextMultipleOfEight) {
  struct Case {
    int from, spaces;
    bool wraps;  // the stop is the last column, so the next character starts a new row
  } cases[] = {{1, 8, false}, {8, 1, false}, {9, 8, false}, {12, 5, false}, {79, 2, true}};
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    std::string before(size_t(c.from - 1), '.');
    print(before + "\t|", false);
    std::string spaces(size_t(c.spaces), ' ');
    if (c.wraps) {
      EXPECT_EQ(row_text(r, 1), before) << "tab from column " << c.from;
      EXPECT_EQ(row_text(r, 2), "|") << "tab from column " << c.from;
    } else {
      EXPECT_EQ(row_text(r, 1), before + spaces + "|") << "tab from column " << c.from;
    }
  }
}

// From column 49 the next multiple of 8 is 56, past the 50th column. The tab stops at column 50
// and parks the cursor with a pending new line instead of wrapping.
TEST(PrintTab, TabAsTheLastCharacterAtTheEdgeParksTheCursor) {
  // 50 columns: a tab from column 49 reaches the edge before a multiple of 8.
  screen_fresh();
  width_set(0, 50, 25, 3);
  ASSERT_EQ(error_take(), 0);
  ImageRecord* r = WritePage.record;
  r->cursor_column = 49;
  print("\t", false);
  EXPECT_EQ(r->cursor_column, 50);
  EXPECT_EQ(r->pending_newline, 1);
  EXPECT_EQ(r->cursor_row, 1);
}

// Zones start at columns 1, 15, 29 and so on, 14 apart. From columns 60 and 66 the cursor must
// reach column 80 of the same row, not another zone start.
TEST(PrintZone, CommaMovesToTheNextFourteenColumnZone) {
  struct Case {
    int from, to_column, to_row;
  } cases[] = {{1, 15, 1}, {2, 15, 1}, {15, 29, 1}, {60, 80, 1}, {66, 80, 1}};
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    r->cursor_column = int16_t(c.from);
    print_next_zone();
    EXPECT_EQ(r->cursor_column, c.to_column) << "from column " << c.from;
    EXPECT_EQ(r->cursor_row, c.to_row) << "from column " << c.from;
  }
}

// A comma on a parked cursor takes the pending new line and does not move to a zone.
TEST(PrintZone, PendingNewLineIsTakenInstead) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  print(std::string(80, 'g'), false);
  print_next_zone();
  EXPECT_EQ(r->pending_newline, 0);
  EXPECT_EQ(r->cursor_row, 2);
  EXPECT_EQ(r->cursor_column, 1);
}

// Every case prints from column 10, row 5. The codes 28 to 31, 11, 10, 13 and 7 move the cursor or
// do nothing, and leave row 5 blank. The codes 8, 0, 27 and 127 are drawn in column 10, after nine
// blank cells, and move the cursor to 11.
TEST(PrintControl, CursorMovesAndClearsWithoutDrawing) {
  struct Case {
    const char* what;
    std::string text;
    int column, row;     // cursor after printing from (10, 5)
    std::string row5;    // row 5 afterwards
  } cases[] = {
      {"28 right", "\x1C", 11, 5, ""},
      {"29 left", "\x1D", 9, 5, ""},
      {"30 up", "\x1E", 10, 4, ""},
      {"31 down", "\x1F", 10, 6, ""},
      {"11 home", "\x0B", 1, 1, ""},
      {"10 new line", "\n", 1, 6, ""},
      {"13 new line", "\r", 1, 6, ""},
      {"7 bell", "\x07", 10, 5, ""},
      {"8 is a glyph", "\x08", 11, 5, std::string(9, ' ') + "\x08"},
      {"0 is a glyph", std::string(1, '\0'), 11, 5, std::string(9, ' ') + std::string(1, '\0')},
      {"27 is a glyph", "\x1B", 11, 5, std::string(9, ' ') + "\x1B"},
      {"127 is a glyph", "\x7F", 11, 5, std::string(9, ' ') + "\x7F"},
  };
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    r->cursor_column = 10;
    r->cursor_row = 5;
    print(c.text, false);
    EXPECT_EQ(r->cursor_column, c.column) << c.what;
    EXPECT_EQ(r->cursor_row, c.row) << c.what;
    EXPECT_EQ(row_text(r, 5), c.row5) << c.what;
  }
}

// Form feed blanks row 25 too, although that row lies outside the window.
TEST(PrintControl, FormFeedClearsThePageAndHomesTheCursor) {
  screen_fresh();
  ImageRecord* r = WritePage.record;
  print("some text", true);
  r->cursor_row = 25;
  print("bottom", false);
  print("\x0C", false);
  EXPECT_TRUE(row_blank(r, 1));
  EXPECT_TRUE(row_blank(r, 25));
  EXPECT_EQ(r->cursor_row, 1);
  EXPECT_EQ(r->cursor_column, 1);
}

// The edges are those of the start-up window, rows 1 to 24. Right from column 80 wraps down one
// row, and left from column 1 wraps up one row, except at the window's last and first cells. None
// of these keys scrolls. A cursor on row 25, below the window, does not move up.
TEST(PrintControl, CursorKeysStopAtTheWindowEdges) {
  struct Case {
    const char* what;
    char code;
    int column, row, column_after, row_after;
  } cases[] = {
      {"right wraps to the next row", 0x1C, 80, 5, 1, 6},
      {"right at the window's end stays", 0x1C, 80, 24, 80, 24},
      {"left wraps to the previous row", 0x1D, 1, 5, 80, 4},
      {"left at the window's start stays", 0x1D, 1, 1, 1, 1},
      {"up at the top stays", 0x1E, 3, 1, 3, 1},
      {"down at the bottom stays", 0x1F, 3, 24, 3, 24},
      {"up below the window stays", 0x1E, 3, 25, 3, 25},
  };
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    r->cursor_column = int16_t(c.column);
    r->cursor_row = int16_t(c.row);
    print(std::string(1, c.code), false);
    EXPECT_EQ(r->cursor_column, c.column_after) << c.what;
    EXPECT_EQ(r->cursor_row, c.row_after) << c.what;
  }
}

// 240 ms leaves a small margin under the quarter second that the bell must take.
TEST(PrintControl, BellPausesAQuarterSecond) {
  screen_fresh();
  auto start = std::chrono::steady_clock::now();
  print("\x07", false);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(ms.count(), 240);
}

// The attribute is background * 16 + foreground. A foreground of 16 to 31 sets the blink bit 0x80
// and uses its low four bits: 30, 1 gives 0x80 | 0x10 | 0x0E = 0x9E. Background 9 adds only 0x10,
// as 31, 9 gives 0x9F.
TEST(PrintAttributes, CellsTakeForegroundBackgroundAndBlink) {
  struct Case {
    int foreground, background;
    uint8_t attribute;
  } cases[] = {{7, 0, 0x07}, {14, 1, 0x1E}, {30, 1, 0x9E}, {31, 9, 0x9F}, {0, 7, 0x70}};
  for (const Case& c : cases) {
    screen_fresh();
    colour_set(c.foreground, c.background, 0, 3);
    ASSERT_EQ(error_take(), 0);
    print("A", false);
    EXPECT_EQ(attribute_at(WritePage.record, 1, 1), c.attribute)
        << "COLOR " << c.foreground << ", " << c.background;
  }
}

// After the pending error 5 is taken, a null string with a new line still moves the cursor from
// row 2 to row 3.
TEST(PrintString, PrintsBasicStringsAndNothingWhileAnErrorIsPending) {
  strings_start_once();
  screen_fresh();
  ImageRecord* r = WritePage.record;
  BasicString* s = string_from_bytes("Koszonom", 8);
  print_fit_check(s);
  print_string(s, true);
  EXPECT_EQ(row_text(r, 1), "Koszonom");
  error_raise(5);
  print_string(s, true);
  EXPECT_EQ(error_take(), 5);
  EXPECT_EQ(r->cursor_row, 2);
  EXPECT_TRUE(row_blank(r, 2));
  print_string(nullptr, true);
  EXPECT_EQ(r->cursor_row, 3);
}
