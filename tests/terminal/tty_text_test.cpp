// The text view: what it writes for a page, read back through a terminal emulator, and how
// little it writes when little changed.
#include "runtime/terminal/tty_text.h"
#include "tests/terminal/emulated_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using terminal_testing::EmulatedTerminal;

// A small page with the default palette's first sixteen colours, blank grey on black.
struct SmallPage {
  int32_t columns, rows;
  std::vector<uint8_t> cells;
  uint32_t palette[256] = {};
  TtyPage page{};

  SmallPage(int32_t columns_, int32_t rows_) : columns(columns_), rows(rows_) {
    for (int32_t i = 0; i < 16; ++i) palette[i] = 0xFF000000u | terminal_testing::PC_COLOURS[i];
    cells.assign(size_t(columns) * size_t(rows) * 2, 0);
    for (size_t i = 0; i < cells.size(); i += 2) {
      cells[i] = ' ';
      cells[i + 1] = 0x07;
    }
    page = {cells.data(), palette, columns, rows, 1, 0, 0, TTY_CURSOR_UNDERLINE, 0};
  }
  void put(int32_t column, int32_t row, const std::string& text, uint8_t attr = 0x07) {
    for (size_t i = 0; i < text.size(); ++i) {
      cells[2 * (size_t(row) * size_t(columns) + size_t(column) + i)] = uint8_t(text[i]);
      cells[2 * (size_t(row) * size_t(columns) + size_t(column) + i) + 1] = attr;
    }
  }
  void cursor_at(int32_t column, int32_t row) {
    page.cursor_column = column;
    page.cursor_row = row;
  }
};

struct Presenting {
  TtyView view;
  EmulatedTerminal terminal;
  Presenting(int32_t columns, int32_t rows, ColourDepth depth = ColourDepth::TRUE_COLOUR)
      : terminal(rows, columns) {
    view.depth = depth;
    tty_view_reset(view, columns, rows);
  }
  std::string present(const SmallPage& page) {
    std::string out;
    tty_text_present(view, page.page, out);
    terminal.feed(out);
    return out;
  }
};

TEST(TtyText, FirstPresentShowsThePageWithItsColoursAndCursor) {
  SmallPage page(20, 5);
  page.put(0, 0, "Hello");
  page.put(2, 3, "\x01\xdb", 0x1E);  // a face and a full block, yellow on blue
  page.cursor_at(5, 0);
  Presenting p(20, 5);
  p.present(page);
  EXPECT_EQ(p.terminal.row_text(0), "Hello");
  EXPECT_EQ(p.terminal.row_text(3), "  \x01\xdb");
  EXPECT_EQ(p.terminal.colour(3, 2, false), 0xFFFF55u);
  EXPECT_EQ(p.terminal.colour(3, 2, true), 0x0000AAu);
  EXPECT_EQ(p.terminal.colour(0, 0, false), 0xAAAAAAu);
  EXPECT_EQ(p.terminal.cursor().row, 0);
  EXPECT_EQ(p.terminal.cursor().col, 5);
  EXPECT_TRUE(p.terminal.cursor_visible);
  EXPECT_EQ(p.terminal.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

TEST(TtyText, NothingIsWrittenWhileNothingChanges) {
  SmallPage page(20, 5);
  page.put(0, 0, "Hello", 0x87);  // blinking, but the phase stays
  Presenting p(20, 5);
  p.present(page);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(p.present(page), "") << i;
  // A flip of the blink phase with no blinking cell on the page writes nothing either.
  SmallPage plain(20, 5);
  Presenting q(20, 5);
  q.present(plain);
  plain.page.blink_phase = 1;
  EXPECT_EQ(q.present(plain), "");
}

// INPUT echoing a typed letter: the letter's cell and the cursor one cell on.
TEST(TtyText, AnEchoedCharacterCostsTheCellAndTheCursor) {
  SmallPage page(80, 25);
  page.put(0, 0, "Kerem adja meg a neve't: ? ");
  page.cursor_at(27, 0);
  Presenting p(80, 25);
  p.present(page);
  page.put(27, 0, "P");
  page.cursor_at(28, 0);
  const std::string written = p.present(page);
  EXPECT_LE(written.size(), 64u) << written;
  EXPECT_EQ(p.terminal.row_text(0), "Kerem adja meg a neve't: ? P");
  EXPECT_EQ(p.terminal.cursor().col, 28);
  // A letter elsewhere on the screen: a move there and back.
  page.put(10, 10, "x");
  const std::string elsewhere = p.present(page);
  EXPECT_LE(elsewhere.size(), 64u) << elsewhere;
  EXPECT_EQ(p.terminal.row_text(10), "          x");
  EXPECT_EQ(p.terminal.cursor().row, 0);
  EXPECT_EQ(p.terminal.cursor().col, 28);
}

TEST(TtyText, BlinkingCellsFollowThePhase) {
  SmallPage page(10, 2);
  page.put(0, 0, "AB", 0x87);
  page.put(0, 1, "CD", 0x07);
  Presenting p(10, 2);
  p.present(page);
  EXPECT_EQ(p.terminal.colour(0, 0, false), 0xAAAAAAu);
  page.page.blink_phase = 1;
  p.present(page);
  EXPECT_EQ(p.terminal.colour(0, 0, false), 0x000000u) << "hidden in the blink phase";
  EXPECT_EQ(p.terminal.colour(1, 0, false), 0xAAAAAAu);
  page.page.blink_phase = 0;
  p.present(page);
  EXPECT_EQ(p.terminal.colour(0, 1, false), 0xAAAAAAu);
}

TEST(TtyText, TheCursorFollowsVisibilityAndShape) {
  SmallPage page(10, 3);
  Presenting p(10, 3);
  page.cursor_at(4, 2);
  page.page.cursor_shape = TTY_CURSOR_BLOCK;
  p.present(page);
  EXPECT_TRUE(p.terminal.cursor_visible);
  EXPECT_EQ(p.terminal.cursor_shape, VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_EQ(p.terminal.cursor().row, 2);
  EXPECT_EQ(p.terminal.cursor().col, 4);
  page.page.cursor_visible = 0;
  p.present(page);
  EXPECT_FALSE(p.terminal.cursor_visible);
  EXPECT_EQ(p.present(page), "");
  page.page.cursor_visible = 1;
  page.page.cursor_shape = TTY_CURSOR_UNDERLINE;
  p.present(page);
  EXPECT_TRUE(p.terminal.cursor_visible);
  EXPECT_EQ(p.terminal.cursor_shape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

TEST(TtyText, ChangedPaletteRepaintsEveryCell) {
  SmallPage page(10, 2);
  page.put(0, 1, "Z", 0x07);
  Presenting p(10, 2);
  p.present(page);
  page.palette[7] = 0xFF123456;
  p.present(page);
  EXPECT_EQ(p.terminal.colour(1, 0, false), 0x123456u);
  EXPECT_EQ(p.terminal.colour(0, 5, false), 0x123456u);
}

// A terminal smaller than the page: the part around the cursor and a notice on the last
// row; a terminal that grows shows everything again.
TEST(TtyText, ASmallTerminalShowsThePartWithTheCursor) {
  SmallPage page(80, 25);
  for (int32_t r = 0; r < 25; ++r) page.put(0, r, "row " + std::to_string(r + 1));
  page.cursor_at(3, 22);
  Presenting p(40, 10);
  p.present(page);
  EXPECT_EQ(p.terminal.row_text(8), "row 23");
  EXPECT_EQ(p.terminal.row_text(0), "row 15");
  EXPECT_NE(p.terminal.row_text(9).find("smaller"), std::string::npos)
      << p.terminal.row_text(9);
  EXPECT_EQ(p.terminal.cursor().row, 8);
  p.terminal.resize(25, 80);
  tty_view_reset(p.view, 80, 25);
  p.present(page);
  EXPECT_EQ(p.terminal.row_text(0), "row 1");
  EXPECT_EQ(p.terminal.row_text(24), "row 25");
  EXPECT_EQ(p.terminal.cursor().row, 22);
}

// Emulators disagree on the 256 colours' values, so those are checked by their index.
TEST(TtyText, ColoursInEachDepth) {
  struct Case {
    ColourDepth depth;
    const char* sequence;  // light cyan on black
  } cases[] = {
      {ColourDepth::TRUE_COLOUR, "\x1b[38;2;85;255;255;48;2;0;0;0m"},
      {ColourDepth::XTERM_256, "\x1b[38;5;87;48;5;16m"},
      {ColourDepth::ANSI_16, "\x1b[96;40m"},
  };
  for (const Case& c : cases) {
    SmallPage page(4, 1);
    page.put(0, 0, "c", 0x0B);
    Presenting p(4, 1, c.depth);
    EXPECT_NE(p.present(page).find(c.sequence), std::string::npos) << int(c.depth);
  }
  SmallPage page(4, 1);
  page.put(0, 0, "c", 0x0B);
  Presenting p(4, 1);
  p.present(page);
  EXPECT_EQ(p.terminal.colour(0, 0, false), 0x55FFFFu);
}

}  // namespace
