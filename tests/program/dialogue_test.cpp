// labels: program threads
// Also run under ThreadSanitizer: the script reads the page cells while PRINT writes them,
// the torn read the frame producer makes by design, excused in tests/tsan.supp for the
// harness's copy only.
// The dialogue end to end: start-up, the real threads, keys typed through the keyboard's own
// entry points and the screen read back, in a child process whose exit code is checked.
#include "tools/testkit/headless.h"

#include "runtime/frame/frame.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace testkit;

namespace {

const std::string NAME_PROMPT = "Kerem adja meg a neve't: ? ";
const std::string COUNT_PROMPT = "Hany csillagot szeretne?? ";
const std::string AGAIN = "Ker me'g csillagot? (i\\n)";
const std::string FAREWELL = "Koszonom hogy hasznaltad a szoftvert!";
const std::string PRESS = "Press any key to continue";

void expect_clean_exit(const HeadlessEnd& end, const char* what) {
  EXPECT_TRUE(end.end.ended) << what << ": still running\n" << end.stderr_text;
  EXPECT_TRUE(end.end.exited) << what << ": signal " << end.end.signal << "\n" << end.stderr_text;
  EXPECT_EQ(end.end.code, 0) << what << "\n" << end.stderr_text;
}

// Answers the name question and one star question; returns the next free row.
int name_and_count(const std::string& name, const std::string& count) {
  headless_wait_row(1, NAME_PROMPT);
  headless_type(name + "\r");
  headless_wait_row(2, "Udvozlom " + name);
  headless_wait_row(3, COUNT_PROMPT);
  headless_type(count + "\r");
  headless_wait_row(5, AGAIN);
  return 6;
}

// A fresh key at the final prompt. The prompt appears just before END discards the keys
// typed ahead, so the key waits until that is surely over, as a person's would.
void press_any_key() {
  platform_sleep_ms(250);
  headless_key('x');
}

void finish(int row) {
  headless_wait_row(row, "?");
  headless_type("n\r");
  headless_wait_row(25, PRESS);
  press_any_key();
}

}  // namespace

TEST(Dialogue, WholeScreenMatchesTheGoldenScreen) {
  HeadlessEnd end = headless_run([] {
    int row = name_and_count("Peter", "3");
    headless_wait_row(row, "?");
    headless_type("n\r");
    headless_wait_row(25, PRESS);
    headless_expect_screen(R"(screen 80 25
|Kerem adja meg a neve't: ? Peter|
|Udvozlom Peter|
|Hany csillagot szeretne?? 3|
|***|
|Ker me'g csillagot? (i\n)|
|? n|
|Koszonom hogy hasznaltad a szoftvert!|
||
||
||
||
||
||
||
||
||
||
||
||
||
||
||
||
||
|Press any key to continue|
attributes all 07
)");
    press_any_key();
  });
  expect_clean_exit(end, "dialogue");
  EXPECT_EQ(end.stderr_text.find("BOX"), std::string::npos) << end.stderr_text;
}

TEST(Dialogue, StarCountsRoundToNearestEven) {
  struct Case {
    const char* typed;
    const char* stars;
  } cases[] = {{"3", "***"}, {"2.5", "**"}, {"3.5", "****"}, {"0", ""}, {"-1", ""}};
  for (const Case& c : cases) {
    HeadlessEnd end = headless_run([&] {
      int row = name_and_count("A", c.typed);
      headless_wait_row(4, c.stars);
      finish(row);
    });
    expect_clean_exit(end, c.typed);
  }
}

TEST(Dialogue, OnlyLowerCaseIAndNAreAnswers) {
  HeadlessEnd end = headless_run([] {
    int row = name_and_count("A", "1");
    for (const char* answer : {"I", "N", "", "nem"}) {
      headless_wait_row(row, "?");
      headless_type(std::string(answer) + "\r");
      headless_wait_row(row, *answer ? std::string("? ") + answer : std::string("?"));
      headless_wait_row(row + 1, AGAIN);
      row += 2;
    }
    finish(row);
  });
  expect_clean_exit(end, "answers");
}

TEST(Dialogue, AnswerIAsksForStarsAgain) {
  HeadlessEnd end = headless_run([] {
    int row = name_and_count("A", "2");
    headless_wait_row(row, "?");
    headless_type("i\r");
    headless_wait_row(row + 1, COUNT_PROMPT);
    headless_type("4\r");
    headless_wait_row(row + 2, "****");
    headless_wait_row(row + 3, AGAIN);
    finish(row + 4);
  });
  expect_clean_exit(end, "again");
}

TEST(Dialogue, TypeAheadDoesNotEndTheFinalWait) {
  HeadlessEnd end = headless_run([] {
    int row = name_and_count("A", "1");
    headless_wait_row(row, "?");
    // "n", Enter and a key typed ahead before END is reached.
    headless_type("n\rz");
    headless_wait_row(25, PRESS);
    platform_sleep_ms(400);
    if (load_acquire(CloseRequest) != 0) headless_fail("the typed-ahead key ended the wait");
    headless_key('x');
  });
  expect_clean_exit(end, "type-ahead");
}

TEST(Dialogue, LongSessionsScrollAboveTheBottomRow) {
  HeadlessEnd end = headless_run([] {
    name_and_count("A", "1");
    int row = 6;
    for (int i = 0; i < 12; ++i) {  // 24 more rows: the window scrolls
      headless_wait([&] { return headless_row(std::min(row, 24)).rfind("?", 0) == 0; }, "answer prompt");
      headless_type("x\r");
      row += 2;
      if (!headless_row(25).empty()) headless_fail("row 25 was written");
    }
    headless_wait_row(24, "?");
    headless_wait_row(23, AGAIN);
    if (!headless_row(25).empty()) headless_fail("row 25 was written");
    headless_type("n\r");
    headless_wait_row(25, PRESS);
    press_any_key();
  });
  expect_clean_exit(end, "scrolling");
}

TEST(Dialogue, CloseButtonDuringInputEndsWithoutPrompt) {
  HeadlessEnd end = headless_run([] {
    headless_wait_row(1, NAME_PROMPT);
    headless_type("Pe");
    headless_wait_row(1, NAME_PROMPT + "Pe");
    headless_close_button();
  });
  expect_clean_exit(end, "close");
  EXPECT_EQ(end.stderr_text.find("BOX"), std::string::npos) << end.stderr_text;
}

TEST(Dialogue, PauseHoldsTheProgramUntilTheNextKey) {
  HeadlessEnd end = headless_run([] {
    headless_wait_row(1, NAME_PROMPT);
    // The line and Enter are queued, then Pause at once: INPUT still reads the queued keys,
    // and the program stops at the boundary after the statement.
    headless_type("Al\r");
    headless_key(100019);  // Pause
    platform_sleep_ms(300);
    // INPUT ended with Enter, but the program is held at the statement boundary.
    if (headless_row(2) == "Udvozlom Al") headless_fail("the program ran on while paused");
    headless_key(' ');
    headless_wait_row(2, "Udvozlom Al");
    headless_wait_row(3, COUNT_PROMPT);
    headless_close_button();
  });
  expect_clean_exit(end, "pause");
}

// A hand-over announced on the command line whose file is a folder: opening it fails during
// start-up, and the error is reported at the program's first line like any other.
TEST(Dialogue, StartUpErrorIsReportedAtTheFirstLine) {
  namespace fs = std::filesystem;
  const std::string name = "chain642.tmp";
  const fs::path folder = fs::path(platform_executable_path()).parent_path() / name;
  const std::string tail = std::string("(unique-tag:=/@*$+-)") + name;
  const std::string box = "BOX Unhandled Error #70|Line:1\nPermission denied\nContinue?";
  struct Case {
    int answer;
    bool dialogue_runs;
  } cases[] = {{6, true}, {7, false}};
  for (const Case& c : cases) {
    fs::create_directories(folder);
    HeadlessOptions options;
    options.args = {tail};
    options.box_answer = c.answer;
    HeadlessEnd end = headless_run(
        [&] {
          if (!c.dialogue_runs) return;  // the process must end by itself, with no prompt
          int row = name_and_count("A", "1");
          finish(row);
        },
        options);
    expect_clean_exit(end, c.dialogue_runs ? "Yes" : "No");
    EXPECT_NE(end.stderr_text.find(box), std::string::npos) << end.stderr_text;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}
