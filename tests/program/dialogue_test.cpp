// labels: program threads
// Also run under ThreadSanitizer: the script reads the page cells while PRINT writes them,
// the torn read the frame producer makes by design, excused for the harness's copy only.
// The dialogue end to end: start-up, the real threads, keys typed through the keyboard's own
// entry points and the screen read back, in a child process whose exit code is checked.
#include "tools/testkit/dialogue_screens.h"
#include "tools/testkit/headless.h"

#include "runtime/display/display.h"
#include "runtime/input/input.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

using namespace testkit;

namespace {

const std::string& NAME_PROMPT = DIALOGUE_NAME_PROMPT;
const std::string& COUNT_PROMPT = DIALOGUE_COUNT_PROMPT;
const std::string& AGAIN = DIALOGUE_AGAIN;
const std::string& FAREWELL = DIALOGUE_FAREWELL;
const std::string& PRESS = DIALOGUE_PRESS;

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

// Waits for the final prompt; until it is complete row 25 may hold nothing else, so a line
// of the dialogue that strayed onto it fails the script.
void wait_for_final_prompt() {
  headless_wait(
      [] {
        std::string bottom = headless_row(25);
        if (PRESS.compare(0, bottom.size(), bottom) != 0) headless_fail("row 25 was written: " + bottom);
        return bottom == PRESS;
      },
      "the final prompt", 10000);
}

// Fails the script if anything appears on one of these rows; the process must end by
// itself first.
[[noreturn]] void watch_rows_stay_empty(std::initializer_list<int> rows) {
  for (;;) {
    for (int row : rows)
      if (!headless_row(row).empty()) headless_fail("row " + std::to_string(row) + " was written");
    platform_sleep_ms(1);
  }
}

}  // namespace

// A table of sessions: the keys typed (ahead, as fast as the keyboard buffer takes them)
// and every line the dialogue prints, compared as a whole screen at the final prompt.
TEST(Dialogue, TranscriptsEndOnTheirGoldenScreens) {
  struct Transcript {
    const char* what;
    std::string typed;
    std::vector<std::string> lines;
  };
  std::vector<std::string> scrolled = {NAME_PROMPT + "A", "Udvozlom A", COUNT_PROMPT + "1", "*", AGAIN};
  std::string scroll_keys = "A\r1\r";
  for (int i = 0; i < 12; ++i) {
    scroll_keys += "x\r";
    scrolled.push_back("? x");
    scrolled.push_back(AGAIN);
  }
  scroll_keys += "n\r";
  scrolled.push_back("? n");
  scrolled.push_back(FAREWELL);
  const Transcript transcripts[] = {
      {"a name, a greeting and 3 stars", "Peter\r3\rn\r",
       {NAME_PROMPT + "Peter", "Udvozlom Peter", COUNT_PROMPT + "3", "***", AGAIN, "? n", FAREWELL}},
      {"2.5 rounds to 2", "A\r2.5\rn\r",
       {NAME_PROMPT + "A", "Udvozlom A", COUNT_PROMPT + "2.5", "**", AGAIN, "? n", FAREWELL}},
      {"3.5 rounds to 4", "A\r3.5\rn\r",
       {NAME_PROMPT + "A", "Udvozlom A", COUNT_PROMPT + "3.5", "****", AGAIN, "? n", FAREWELL}},
      {"0 prints an empty row", "A\r0\rn\r",
       {NAME_PROMPT + "A", "Udvozlom A", COUNT_PROMPT + "0", "", AGAIN, "? n", FAREWELL}},
      {"-1 prints an empty row", "A\r-1\rn\r",
       {NAME_PROMPT + "A", "Udvozlom A", COUNT_PROMPT + "-1", "", AGAIN, "? n", FAREWELL}},
      {"I, N, nothing and nem ask again", "A\r1\rI\rN\r\rnem\rn\r",
       {NAME_PROMPT + "A", "Udvozlom A", COUNT_PROMPT + "1", "*", AGAIN, "? I", AGAIN, "? N",
        AGAIN, "?", AGAIN, "? nem", AGAIN, "? n", FAREWELL}},
      {"i asks for stars again", "A\r2\ri\r4\rn\r",
       {NAME_PROMPT + "A", "Udvozlom A", COUNT_PROMPT + "2", "**", AGAIN, "? i", COUNT_PROMPT + "4",
        "****", AGAIN, "? n", FAREWELL}},
      {"a long session scrolls rows 1 to 24 only", scroll_keys, scrolled},
  };
  for (const Transcript& t : transcripts) {
    std::string golden = dialogue_final_screen(t.lines);
    HeadlessEnd end = headless_run([&] {
      headless_wait_row(1, NAME_PROMPT);
      headless_type(t.typed);
      wait_for_final_prompt();
      headless_expect_screen(golden);
      press_any_key();
    });
    expect_clean_exit(end, t.what);
    EXPECT_EQ(end.stderr_text.find("BOX"), std::string::npos) << t.what << "\n" << end.stderr_text;
  }
}

// The same dialogue answered one prompt at a time, each answer typed once its question is
// on the screen.
TEST(Dialogue, AnswersTypedAfterEachPromptReachTheEnd) {
  HeadlessEnd end = headless_run([] {
    int row = name_and_count("Peter", "3");
    headless_wait_row(4, "***");
    headless_wait_row(row, "?");
    headless_expect_screen(dialogue_screen(
        {NAME_PROMPT + "Peter", "Udvozlom Peter", COUNT_PROMPT + "3", "***", AGAIN, "? "}));
    headless_type("i\r");
    headless_wait_row(row + 1, COUNT_PROMPT);
    headless_type("2\r");
    headless_wait_row(row + 2, "**");
    headless_wait_row(row + 3, AGAIN);
    finish(row + 4);
  });
  expect_clean_exit(end, "answers one at a time");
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

TEST(Dialogue, CloseButtonDuringInputEndsWithoutPrompt) {
  HeadlessEnd end = headless_run([] {
    headless_wait_row(1, NAME_PROMPT);
    headless_type("Pe");
    headless_wait_row(1, NAME_PROMPT + "Pe");
    headless_close_button();
    watch_rows_stay_empty({25});
  });
  expect_clean_exit(end, "close");
  EXPECT_EQ(end.stderr_text.find("BOX"), std::string::npos) << end.stderr_text;
}

// A signal that asks for an end takes the close button's road: a request that the main loop
// sees, its shutdown, exit code 0, no prompt. The script holds the main loop meanwhile, to
// see that the signal itself ends nothing and stops nobody.
TEST(Dialogue, EndSignalDuringInputEndsWithoutPrompt) {
  struct Case {
    int signal;
    const char* name;
  } cases[] = {{SIGTERM, "TERM"}, {SIGINT, "INT"}, {SIGHUP, "HUP"}};
  for (const Case& c : cases) {
    HeadlessEnd end = headless_run([&c] {
      headless_wait_row(1, NAME_PROMPT);
      headless_type("Pe");
      headless_wait_row(1, NAME_PROMPT + "Pe");
      store_release(MainLoopPause, 1);
      headless_wait([] { return load_acquire(MainLoopPause) == 2; }, "the main loop held");
      kill(getpid(), c.signal);
      headless_wait([] { return (load_acquire(ExitRequest) & EXIT_REQUEST_SIGNAL) != 0; },
                    "the request to end");
      if (load_acquire(StopRequest) != 0 || load_acquire(ThreadsDone) != 0)
        headless_fail("threads stopped before the main loop's shutdown");
      store_release(MainLoopPause, 0);
      watch_rows_stay_empty({25});
    });
    expect_clean_exit(end, c.name);
    EXPECT_EQ(end.stderr_text.find("BOX"), std::string::npos) << c.name << "\n" << end.stderr_text;
  }
}

// While set, INPUT's key wait holds before each look at the keyboard buffer. The hook is set
// before the fork, so the child has it before its threads start.
static std::atomic<int32_t> InputHeld{0};
static void input_hold() {
  while (load_acquire(InputHeld) != 0) platform_sleep_ms(1);
}

TEST(Dialogue, PauseHoldsTheProgramUntilTheNextKey) {
  InputWaitHook = input_hold;
  HeadlessEnd end = headless_run([] {
    headless_wait_row(1, NAME_PROMPT);
    // The line and Enter are queued, then Pause, while INPUT is held (it takes typed-ahead
    // keys faster than a script can press Pause after them): INPUT still reads the queued
    // keys, and the program stops at the boundary after the statement.
    store_release(InputHeld, 1);
    headless_type("Al\r");
    headless_key(100019);  // Pause
    headless_wait([] { return (load_acquire(PauseFlag) & 1) != 0; }, "the pause");
    store_release(InputHeld, 0);
    headless_wait_row(1, NAME_PROMPT + "Al");
    platform_sleep_ms(300);
    // INPUT ended with Enter, but the program is held at the statement boundary.
    if (headless_row(2) == "Udvozlom Al") headless_fail("the program ran on while paused");
    headless_key(' ');
    headless_wait_row(2, "Udvozlom Al");
    headless_wait_row(3, COUNT_PROMPT);
    headless_close_button();
  });
  InputWaitHook = nullptr;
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
          // No: the process must end by itself, with neither the dialogue nor a prompt.
          if (!c.dialogue_runs) watch_rows_stay_empty({1, 25});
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
