// labels: threads
// A paste into the program in a terminal: the terminal is asked to mark pastes (bracketed
// paste) while the program runs, and a marked paste arrives as typed characters, its line
// breaks as Enter, never as the keys its bytes would otherwise spell.
#include "tests/terminal/pty_program.h"
#include "tools/testkit/dialogue_screens.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testkit;
using terminal_testing::PtyProgram;

const std::string PASTE_BEGIN = "\x1b[200~", PASTE_END = "\x1b[201~";

TEST(TerminalPaste, MarkedPastesAreAskedForWhileTheProgramRuns) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start());
  ASSERT_TRUE(p.row_wait(0, "Kerem adja meg a neve't: ?"));
  EXPECT_NE(p.written.find("\x1b[?2004h"), std::string::npos);
  p.send("\x03");
  ASSERT_TRUE(p.end_wait());
  const size_t on = p.written.rfind("\x1b[?2004h"), off = p.written.rfind("\x1b[?2004l");
  ASSERT_NE(off, std::string::npos) << "marked pastes are not turned off at the end";
  EXPECT_GT(off, on);
}

// Escape sequences and Control+C inside the paste are text (Control+C alone would close);
// the escape byte itself, a control character, is left out.
TEST(TerminalPaste, APasteIsTypedAsCharacters) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start());
  ASSERT_TRUE(p.row_wait(0, "Kerem adja meg a neve't: ?"));
  p.send(PASTE_BEGIN + "Pe\x1b[Dter\x03 \x1bOP!" + PASTE_END);
  const std::string expected = DIALOGUE_NAME_PROMPT + "Pe[Dter OP!";
  EXPECT_TRUE(p.wait_until([&] { return p.terminal.row_text(0) == expected; }))
      << "row \"" << p.terminal.row_text(0) << "\"";
  EXPECT_TRUE(p.running());
  p.send("\x03");
  ASSERT_TRUE(p.end_wait());
}

// Lines pasted answer the questions as typed lines do.
TEST(TerminalPaste, PastedLinesAnswerAsTypedLines) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start());
  ASSERT_TRUE(p.row_wait(0, "Kerem adja meg a neve't: ?"));
  p.send(PASTE_BEGIN + "Anna\r\n3\n" + PASTE_END);
  const std::vector<std::string> lines = {DIALOGUE_NAME_PROMPT + "Anna", "Udvozlom Anna",
                                          DIALOGUE_COUNT_PROMPT + "3", "***", DIALOGUE_AGAIN,
                                          "? "};
  EXPECT_EQ(p.screen_wait(dialogue_screen(lines)), "");
  p.send("\x03");
  ASSERT_TRUE(p.end_wait());
}

}  // namespace
