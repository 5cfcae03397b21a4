// labels: threads
// The dialogue in a terminal: the real csillag in a pseudo-terminal, its output read through
// a terminal emulator, compared with the golden screens the headless transcripts and the
// window use, at the same points.
#include "tests/terminal/pty_program.h"
#include "tools/testkit/dialogue_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testkit;
using terminal_testing::PtyProgram;

TEST(TerminalDialogue, TypedDialogueShowsTheHeadlessTranscriptsScreens) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start());
  ASSERT_EQ(p.screen_wait(dialogue_screen({DIALOGUE_NAME_PROMPT})), "") << "the first question";
  EXPECT_TRUE(p.terminal.alternate);
  // INPUT shows the cursor once the prompt is on the screen: a frame or two later.
  EXPECT_TRUE(p.wait_until([&] {
    return p.terminal.cursor_visible && p.terminal.cursor().row == 0 &&
           p.terminal.cursor().col == int(DIALOGUE_NAME_PROMPT.size()) &&
           p.terminal.cursor_shape == VTERM_PROP_CURSORSHAPE_UNDERLINE;
  })) << "cursor at " << p.terminal.cursor().row << "," << p.terminal.cursor().col
      << (p.terminal.cursor_visible ? " shown" : " hidden") << ", shape "
      << p.terminal.cursor_shape;

  p.send("Peter");
  EXPECT_EQ(p.screen_wait(dialogue_screen({DIALOGUE_NAME_PROMPT + "Peter"})), "");
  p.send("\r3\r");
  const std::vector<std::string> asked = {DIALOGUE_NAME_PROMPT + "Peter", "Udvozlom Peter",
                                          DIALOGUE_COUNT_PROMPT + "3", "***", DIALOGUE_AGAIN};
  std::vector<std::string> lines = asked;
  lines.push_back("? ");
  EXPECT_EQ(p.screen_wait(dialogue_screen(lines)), "") << "after the greeting and the stars";
  p.send("n\r");
  lines = asked;
  lines.push_back("? n");
  lines.push_back(DIALOGUE_FAREWELL);
  EXPECT_EQ(p.screen_wait(dialogue_final_screen(lines)), "") << "at the final prompt";
  p.send(" ");
  ASSERT_TRUE(p.end_wait());
  EXPECT_EQ(p.end.code, 0);
}

// The page's light grey on black, exactly in 24-bit colour; the nearest of the 256 colours
// (the grey ramp's 248) without it.
TEST(TerminalDialogue, ColoursOfCells) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start());
  // The whole first frame is in once the cursor is shown at its end.
  ASSERT_TRUE(p.wait_until([&] { return p.written.find("\x1b[?25h") != std::string::npos; }));
  for (int column : {0, 5, 79})
    for (int row : {0, 12, 24}) {
      EXPECT_EQ(p.terminal.colour(row, column, false), 0xAAAAAAu) << row << "," << column;
      EXPECT_EQ(p.terminal.colour(row, column, true), 0x000000u) << row << "," << column;
    }
  PtyProgram q(25, 80);
  ASSERT_TRUE(q.start({}, {"CSILLAG_SCREEN=terminal"}));
  ASSERT_TRUE(q.wait_until([&] { return q.written.find("\x1b[?25h") != std::string::npos; }));
  EXPECT_NE(q.written.find("38;5;248;48;5;16m"), std::string::npos);
  EXPECT_EQ(q.written.find("38;2;"), std::string::npos);
}

// With no display and a terminal for input and output, the run-time takes the terminal by
// itself: the alternate screen and the first question appear.
TEST(TerminalDialogue, ChosenByItselfWithoutADisplay) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start({}, {"COLORTERM=truecolor"}));
  ASSERT_TRUE(p.wait_until([&] { return p.written.find("\x1b[?25h") != std::string::npos; }));
  EXPECT_NE(p.written.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(p.written.find("Kerem adja meg"), std::string::npos);
}

// What a terminal sends for a key, and what INPUT makes of it (it ignores extended keys).
TEST(TerminalDialogue, KeysAsBytesAndEscapeSequences) {
  const int prompt = int(DIALOGUE_NAME_PROMPT.size());
  struct Case {
    const char* name;
    std::string bytes;
    std::string typed;  // what the answer shows
    int cursor;         // the cursor's column after the answer's start
  } cases[] = {
      {"letters", "Anna", "Anna", 4},
      {"backspace (DEL)", "Annx\x7f", "Ann", 3},
      {"backspace (BS)", "Annx\x08", "Ann", 3},
      {"a letter beyond ASCII", "P\xc3\xa9ter", "P\x82ter", 5},
      // Extended keys do nothing in INPUT: each sequence is taken whole, none of it typed.
      {"left arrow, CSI form", "abc\x1b[Dd", "abcd", 4},
      {"left arrow, SS3 form", "abc\x1bODd", "abcd", 4},
      {"home, xterm form", "abc\x1b[Hd", "abcd", 4},
      {"home, VT220 form", "abc\x1b[1~d", "abcd", 4},
      {"F5, VT220 form", "abc\x1b[15~d", "abcd", 4},
      {"F1, SS3 form", "abc\x1bOPd", "abcd", 4},
      {"delete with a modifier", "abc\x1b[3;5~d", "abcd", 4},
      {"an unknown sequence is dropped whole", "ab\x1b[99;7~c", "abc", 3},
      {"a lone Escape", "abc\x1b", "", 0},
  };
  for (const Case& c : cases) {
    PtyProgram p(25, 80);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.row_wait(0, "Kerem adja meg a neve't: ?")) << c.name;
    p.send(c.bytes);
    const std::string row = DIALOGUE_NAME_PROMPT + c.typed;
    const std::string expected = row.substr(0, row.find_last_not_of(' ') + 1);
    EXPECT_TRUE(p.wait_until([&] {
      return p.terminal.row_text(0) == expected && p.terminal.cursor().col == prompt + c.cursor;
    })) << c.name << ": row \"" << p.terminal.row_text(0) << "\", cursor "
        << p.terminal.cursor().col;
  }
}

// A resize to a terminal smaller than the screen shows the part with the cursor and a
// notice; back to full size the whole screen comes back.
TEST(TerminalDialogue, AResizeRepaints) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start());
  ASSERT_EQ(p.screen_wait(dialogue_screen({DIALOGUE_NAME_PROMPT})), "");
  p.resize(10, 40);
  EXPECT_TRUE(p.wait_until([&] {
    return p.terminal.row_text(9).find("smaller") != std::string::npos &&
           p.terminal.row_text(0) == DIALOGUE_NAME_PROMPT.substr(0, 26);
  })) << p.terminal.row_text(0) << "|" << p.terminal.row_text(9);
  p.resize(30, 100);
  EXPECT_TRUE(p.wait_until([&] { return p.terminal.row_text(9).empty(); }));
  EXPECT_EQ(p.screen_wait(dialogue_screen({DIALOGUE_NAME_PROMPT})), "");
  p.send("\x03");
  ASSERT_TRUE(p.end_wait());
}

}  // namespace
