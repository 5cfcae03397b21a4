// labels: threads
// Every way out of the program in a terminal gives the terminal back as it was: its
// settings, the main screen, a visible cursor.
#include "runtime/platform/platform.h"
#include "tests/terminal/pty_program.h"
#include "tools/testkit/dialogue_screens.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using terminal_testing::PtyProgram;

const std::string FIRST_ROW = "Kerem adja meg a neve't: ?";

void expect_given_back(PtyProgram& p, const char* name) {
  EXPECT_TRUE(p.end.exited) << name << ": signal " << p.end.signal;
  EXPECT_EQ(p.end.code, 0) << name;
  EXPECT_TRUE(terminal_testing::termios_same(p.settings(), p.before)) << name;
  EXPECT_FALSE(p.terminal.alternate) << name;
  EXPECT_TRUE(p.terminal.cursor_visible) << name;
  // The last thing written leaves default colours.
  EXPECT_NE(p.written.rfind("\x1b[0m"), std::string::npos) << name;
}

TEST(TerminalExits, EveryWayOutGivesTheTerminalBack) {
  struct Case {
    const char* name;
    std::function<void(PtyProgram&)> leave;
  } cases[] = {
      {"END and its key",
       [](PtyProgram& p) {
         p.send("Anna\r3\rn\r");
         ASSERT_TRUE(p.row_wait(24, testkit::DIALOGUE_PRESS));
         p.send("x");
       }},
      {"Control+C", [](PtyProgram& p) { p.send("\x03"); }},
      {"SIGTERM", [](PtyProgram& p) { kill(p.pid, SIGTERM); }},
      {"SIGHUP", [](PtyProgram& p) { kill(p.pid, SIGHUP); }},
      {"SIGINT", [](PtyProgram& p) { kill(p.pid, SIGINT); }},
  };
  for (const Case& c : cases) {
    PtyProgram p(25, 80);
    ASSERT_TRUE(p.start()) << c.name;
    ASSERT_TRUE(p.row_wait(0, FIRST_ROW)) << c.name;
    EXPECT_TRUE(p.terminal.alternate) << c.name;
    EXPECT_FALSE(terminal_testing::termios_same(p.settings(), p.before)) << c.name << ": raw";
    c.leave(p);
    ASSERT_TRUE(p.end_wait()) << c.name << ": still running";
    expect_given_back(p, c.name);
  }
}

// A crash takes its default course, after the terminal is given back.
TEST(TerminalExits, ACrashGivesTheTerminalBack) {
  for (int signal : {SIGSEGV, SIGABRT}) {
    PtyProgram p(25, 80);
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.row_wait(0, FIRST_ROW));
    kill(p.pid, signal);
    ASSERT_TRUE(p.end_wait()) << signal;
    EXPECT_EQ(p.end.signal, signal);
    EXPECT_TRUE(terminal_testing::termios_same(p.settings(), p.before)) << signal;
    EXPECT_FALSE(p.terminal.alternate) << signal;
    EXPECT_TRUE(p.terminal.cursor_visible) << signal;
  }
}

// A hand-over whose file is a folder fails at start-up: the error box comes up in the
// middle of the terminal. No ends the program; Yes goes on with the dialogue on a screen
// that came back whole.
TEST(TerminalExits, AnErrorBoxInTheTerminal) {
  namespace fs = std::filesystem;
  const std::string name = "chain643.tmp";
  const fs::path folder = fs::path(testkit::csillag_path()).parent_path() / name;
  const std::string tail = std::string("(unique-tag:=/@*$+-)") + name;
  struct Case {
    const char* answer;
    bool goes_on;
  } cases[] = {{"n", false}, {"N", false}, {"\x1b", false}, {"y", true}, {"\r", true}};
  for (const Case& c : cases) {
    fs::create_directories(folder);
    PtyProgram p(25, 80);
    ASSERT_TRUE(p.start({tail}));
    int box_row = -1;
    ASSERT_TRUE(p.wait_until([&] {
      for (int r = 0; r < 25; ++r)
        if (p.terminal.row_text(r).find("Permission denied") != std::string::npos) box_row = r;
      return box_row >= 0;
    })) << c.answer;
    EXPECT_GT(box_row, 5) << "in the middle";
    EXPECT_LT(box_row, 20) << "in the middle";
    // Keys other than the answers are not taken, and reach nobody.
    p.send("q");
    p.send(c.answer);
    if (c.goes_on) {
      EXPECT_EQ(p.screen_wait(testkit::dialogue_screen({testkit::DIALOGUE_NAME_PROMPT})), "")
          << "the screen came back without the box or the key";
      p.send("\x03");
    }
    ASSERT_TRUE(p.end_wait()) << c.answer;
    expect_given_back(p, c.answer);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}

// The terminal closed under the program: it ends by itself, promptly and cleanly.
TEST(TerminalExits, TheTerminalClosedUnderTheProgram) {
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start());
  ASSERT_TRUE(p.row_wait(0, FIRST_ROW));
  close(p.master);
  p.master = -1;
  const long long deadline = testkit::now_ms() + terminal_testing::WAIT_MS;
  while (p.running() && testkit::now_ms() < deadline) testkit::sleep_ms(10);
  ASSERT_TRUE(p.end.ended);
  EXPECT_TRUE(p.end.exited) << "signal " << p.end.signal;
  EXPECT_EQ(p.end.code, 0);
}

// Junk, invalid UTF-8, cut escape sequences and a long paste: nothing but typed keys shows,
// and Control+C after it all still ends the program cleanly.
TEST(TerminalExits, BadInputEndsCleanly) {
  std::string junk;
  unsigned state = 12345;
  for (int i = 0; i < 8000; ++i) {
    state = state * 1103515245u + 12345u;
    const char byte = char((state >> 16) & 0xFF);
    if (byte != '\x03') junk += byte;  // Control+C would end it early
  }
  struct Case {
    const char* name;
    std::string input;
  } cases[] = {
      {"binary junk", junk},
      {"invalid UTF-8", "\xc3\x28\xa0\xa1\xe2\x28\xa1\xf0\x28\x8c\x28\xff\xfe"},
      {"cut escape sequences", "A\x1b[1;\x1b[\x1bO\x1b[15"},
      {"a paste longer than any answer", std::string(20000, 'a')},
  };
  for (const Case& c : cases) {
    PtyProgram p(25, 80);
    ASSERT_TRUE(p.start()) << c.name;
    ASSERT_TRUE(p.row_wait(0, FIRST_ROW)) << c.name;
    p.send(c.input);
    p.send("\x03");
    ASSERT_TRUE(p.end_wait(120000)) << c.name << ": still running";
    expect_given_back(p, c.name);
  }
}

// A box up when the program is asked to end from outside: it goes down, and the terminal
// comes back as it was.
TEST(TerminalExits, AnEndSignalTakesTheBoxDown) {
  namespace fs = std::filesystem;
  const std::string name = "chain644.tmp";
  const fs::path folder = fs::path(testkit::csillag_path()).parent_path() / name;
  fs::create_directories(folder);
  PtyProgram p(25, 80);
  ASSERT_TRUE(p.start({std::string("(unique-tag:=/@*$+-)") + name}));
  ASSERT_TRUE(p.wait_until([&] {
    for (int r = 0; r < 25; ++r)
      if (p.terminal.row_text(r).find("Permission denied") != std::string::npos) return true;
    return false;
  }));
  kill(p.pid, SIGTERM);
  ASSERT_TRUE(p.end_wait());
  expect_given_back(p, "SIGTERM with a box up");
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
