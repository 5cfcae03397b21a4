// Boxes in the terminal: drawn framed in the middle of the screen, and answered by the keys
// the window's boxes take.
#include "runtime/platform/platform.h"
#include "runtime/terminal/tty_box.h"
#include "runtime/terminal/tty_shared.h"
#include "tests/terminal/emulated_terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using terminal_testing::EmulatedTerminal;

int row_of(const EmulatedTerminal& t, const std::string& text) {
  for (int r = 0; r < t.rows; ++r)
    if (t.row_text(r).find(text) != std::string::npos) return r;
  return -1;
}

TEST(TtyBox, DrawnFramedInTheMiddle) {
  EmulatedTerminal t(25, 80);
  t.feed(tty_box_drawing("Line:1\nPermission denied\nContinue?", "Unhandled Error #70", true,
                         80, 25));
  const int caption = row_of(t, "Unhandled Error #70");
  const int text = row_of(t, "Permission denied");
  const int buttons = row_of(t, "[Y]es   [N]o");
  ASSERT_GE(caption, 0);
  EXPECT_EQ(text, caption + 2);
  EXPECT_EQ(buttons, caption + 5);
  EXPECT_GE(caption, 8);
  EXPECT_LE(buttons, 16);
  // Framed: the corners in the code page's single-line box characters.
  const std::string top = t.row_text(caption);
  const std::string bottom = t.row_text(buttons + 1);
  EXPECT_NE(top.find('\xda'), std::string::npos) << top;
  EXPECT_NE(top.find('\xbf'), std::string::npos) << top;
  EXPECT_NE(bottom.find('\xc0'), std::string::npos) << bottom;
  // Centred: as much room to the left as to the right, give or take a column.
  const size_t left = top.find('\xda'), right = top.find('\xbf');
  EXPECT_LE(std::abs(int(left) - int(79 - right)), 1) << top;
  EXPECT_FALSE(t.cursor_visible);
}

TEST(TtyBox, LongTextIsCutToTheTerminal) {
  EmulatedTerminal t(10, 30);
  t.feed(tty_box_drawing(std::string(100, 'x').c_str(), "Caption", false, 30, 10));
  for (int r = 0; r < 10; ++r) EXPECT_LE(t.row_text(r).size(), 30u) << r;
  EXPECT_GE(row_of(t, "[Enter] OK"), 0);
}

TEST(TtyBox, KeysAnswerAsTheWindowsBoxes) {
  struct Case {
    int32_t box, code, answer;
  } cases[] = {
      {TTY_BOX_YES_NO, 'y', IDYES}, {TTY_BOX_YES_NO, 'Y', IDYES}, {TTY_BOX_YES_NO, 13, IDYES},
      {TTY_BOX_YES_NO, 'n', IDNO},  {TTY_BOX_YES_NO, 'N', IDNO},  {TTY_BOX_YES_NO, 27, IDNO},
      {TTY_BOX_YES_NO, 'q', 0},     {TTY_BOX_YES_NO, ' ', 0},     {TTY_BOX_OK, 13, IDOK},
      {TTY_BOX_OK, 27, IDOK},       {TTY_BOX_OK, ' ', IDOK},      {TTY_BOX_OK, 'y', 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tty_box_answer_of(c.box, c.code), c.answer) << c.box << " " << c.code;
}

}  // namespace
