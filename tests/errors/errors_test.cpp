// labels: threads
// Error numbers and messages, raising an error, the "Unhandled Error #" dialog, critical
// errors (in child processes: they end the process) and the alert boxes.
#include "runtime/errors/errors.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/testkit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A box as the child processes print it on stderr, new-lines shown as '|'.
std::string box_line(unsigned type, const std::string& caption, const std::string& text) {
  // Newlines become '|' so a whole box stays on one stderr line. For example, type 0, caption
  // "Alert" and text "a\nb" give "box type=0 caption=<Alert> text=<a|b>".
  std::string line = "box type=" + std::to_string(type) + " caption=<" + caption + "> text=<";
  for (char c : text) line += c == '\n' ? '|' : c;
  return line + ">";
}

// Death tests match stderr with a regular expression; the expected box is a literal.
std::string regex_literal(const std::string& s) {
  std::string out;
  for (char c : s) {
    // Each character from this set gets a backslash, so "x[1]" becomes "x\[1\]" and the '|' that
    // box_line writes becomes "\|". The characters '<', '>' and '=' are left as they are and match
    // themselves.
    if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

// The whole of stderr is exactly this one line.
std::string regex_whole_line(const std::string& s) {
  // The anchors make the match fail if the child writes anything besides the one box line and its
  // newline.
  std::string out = "^";
  return out.append(regex_literal(s)).append("\n$");
}

// This is the message-box hook used in death-test children. It prints the box instead of showing
// it and returns a fixed answer at once, so nothing waits for a user. The _ok and _no wrappers
// below fix that answer to match the three-argument hook.
int32_t box_print(const char* text, const char* caption, uint32_t type, int32_t answer) {
  std::fprintf(stderr, "%s\n", box_line(type, caption, text).c_str());
  return answer;
}
int32_t box_print_ok(const char* text, const char* caption, uint32_t type) {
  return box_print(text, caption, type, IDOK);
}
int32_t box_print_no(const char* text, const char* caption, uint32_t type) {
  return box_print(text, caption, type, IDNO);
}

// These words are process-wide, so every case and test starts and ends by clearing them. Otherwise
// an error left pending would win over the next case's raise (first error wins).
void error_state_reset() {
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  store_release(CloseRequest, 0);
  ErrorSourceLine = 0;
  testkit::message_boxes_clear();
}

// The child processes are started afresh: the parent may have threads of its own.
void death_tests_threadsafe() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

}  // namespace

TEST(ErrorMessage, KnownNumbersHaveTheirTextOthersAreUnprintable) {
  struct Case {
    int32_t number;
    const char* text;
  } cases[] = {
      {1, "NEXT without FOR"},         {5, "Illegal function call"},
      {7, "Out of memory"},            {76, "Path not found"},
      {258, "Invalid handle"},         {300, "Memory region out of range"},
      {313, "Source and destination memory have been freed"},
      {0, "Unprintable error"},        {-5, "Unprintable error"},
      {11, "Unprintable error"},       {15, "Unprintable error"},
      {77, "Unprintable error"},       {257, "Unprintable error"},
      {314, "Unprintable error"},      {INT32_MAX, "Unprintable error"},
      {INT32_MIN, "Unprintable error"},
  };
  // 11, 15, 77 and 257 are gaps inside the table and map to the same text as 0, negatives and the
  // extremes. The critical boxes for 11 and 257 carry their own texts, which do not come from
  // here.
  for (const Case& c : cases) EXPECT_STREQ(error_message(c.number), c.text) << "error " << c.number;
}

TEST(ErrorRaise, NonCriticalNumbersBecomeThePendingError) {
  // Any box would get Yes and not block; the loop checks that none is shown at all.
  testkit::message_boxes_answer(IDYES);
  struct Case {
    const char* what;
    int32_t raised, pending;
  } cases[] = {
      {"zero means Illegal function call", 0, 5},
      {"a negative number means Illegal function call", -1, 5},
      {"the most negative number", INT32_MIN, 5},
      {"a normal error", 53, 53},
      {"a number without a message", 15, 15},
      {"an unknown large number", INT32_MAX, INT32_MAX},
      {"memory-block errors are critical only in the dialog", 301, 301},
      {"next to the critical numbers", 255, 255},
      {"between the critical ranges", 501, 501},
      {"just after the out-of-memory range", 519, 519},
  };
  for (const Case& c : cases) {
    error_state_reset();
    // The returned value is the number now pending. Zero and negatives, down to INT32_MIN, become
    // 5, and anything else stays as raised. 255, 501 and 519 sit next to critical numbers and
    // still only become pending.
    EXPECT_EQ(error_raise(c.raised), c.pending) << c.what;
    EXPECT_EQ(load_acquire(PendingError), c.pending) << c.what;
    // A raise also sets the event flag to 1, which the statement end looks at.
    EXPECT_EQ(load_acquire(EventFlag), 1) << c.what;
    EXPECT_TRUE(testkit::message_boxes_shown().empty()) << c.what << ": no box before the statement ends";
  }
  error_state_reset();
}

TEST(ErrorRaise, FirstErrorOfAStatementWins) {
  error_state_reset();
  EXPECT_EQ(error_raise(53), 53);
  // These later raises would be 53, 5, 5, 15 and 300 on their own; each one returns the pending 53
  // instead and changes nothing.
  for (int32_t later : {5, 0, -3, 15, 300}) {
    EXPECT_EQ(error_raise(later), 53) << "later error " << later;
    EXPECT_EQ(load_acquire(PendingError), 53) << "later error " << later;
  }
  error_state_reset();
}

TEST(ErrorRaise, FirstErrorWinsWhenTwoThreadsRaiseAtOnce) {
  // Many rounds give the two raises a chance to overlap. Whichever number lands first is kept, and
  // the losing thread's call must return the winner's number, not its own.
  for (int round = 0; round < 200; ++round) {
    error_state_reset();
    int32_t seen_a = 0, seen_b = 0;
    std::thread a([&] { seen_a = error_raise(52); });
    std::thread b([&] { seen_b = error_raise(64); });
    a.join();
    b.join();
    int32_t winner = load_acquire(PendingError);
    ASSERT_TRUE(winner == 52 || winner == 64) << "round " << round;
    ASSERT_EQ(seen_a, winner) << "round " << round;
    ASSERT_EQ(seen_b, winner) << "round " << round;
  }
  error_state_reset();
}

namespace {

// Every critical number with the box it ends the process with.
struct CriticalCase {
  int32_t number;
  std::string caption, text;
};
std::vector<CriticalCase> critical_cases() {
  std::vector<CriticalCase> cases = {
      {11, "Critical Error", "Division by zero"},
      {256, "Critical Error", "Out of stack space"},
      {257, "Critical Error #1", "Out of memory"},
      {259, "Critical Error", "Cannot find dynamic library file"},
      {260, "Critical Error", "Sub/Function does not exist in dynamic library"},
      {261, "Critical Error", "Sub/Function does not exist in dynamic library"},
      {262, "Critical Error", "Function unavailable in VELDRA"},
      {263, "Critical Error", "Paths/Filename illegal in VELDRA"},
      {270, "Critical Error", "_GL command called outside of SUB _GL's scope"},
      {271, "Critical Error", "END/SYSTEM called within SUB _GL's scope"},
  };
  // This is the out-of-memory series: the caption number is n - 500, so 502 shows "#2" and 518
  // shows "#18". 257 above is "#1".
  for (int32_t n = 502; n <= 518; ++n)
    cases.push_back({n, "Critical Error #" + std::to_string(n - 500), "Out of memory"});
  return cases;
}

// With an ordinary error already pending, `end(c.number)` must show the case's box and end
// the process with exit code 0.
void expect_critical_box(const CriticalCase& c, void (*end)(int32_t number)) {
  // Matching the whole line checks that the critical box is the only output. The error 5 raised
  // first shows no box of its own.
  std::string expected = regex_whole_line(box_line(MB_SYSTEMMODAL, c.caption, c.text));
  // The hook is set inside the child, so the parent's hook is unchanged. Raising 5 first shows
  // that an error already pending does not stop a critical number.
  EXPECT_EXIT(
      {
        platform_message_box_hook_set(box_print_ok);
        error_raise(5);
        end(c.number);
      },
      ::testing::ExitedWithCode(0), expected)
      << "error " << c.number;
}

}  // namespace

TEST(ErrorRaiseDeathTest, CriticalNumbersShowTheirBoxAndExitWithZeroEvenWithAnErrorPending) {
  death_tests_threadsafe();
  for (const CriticalCase& c : critical_cases())
    expect_critical_box(c, [](int32_t number) { error_raise(number); });
}

// The direct call shows the same box as raising the number; a number without a critical box
// still ends the process, under the plain caption with its ordinary message.
TEST(ErrorCriticalDeathTest, ShowsTheBoxOfItsNumberAndEndsTheProcess) {
  death_tests_threadsafe();
  std::vector<CriticalCase> cases = critical_cases();
  // A number without a critical box of its own gets the plain caption and the text from
  // error_message. 999 falls back to "Unprintable error".
  cases.push_back({5, "Critical Error", "Illegal function call"});
  cases.push_back({999, "Critical Error", "Unprintable error"});
  for (const CriticalCase& c : cases) expect_critical_box(c, error_critical);
}

TEST(ErrorRaiseDeathTest, CriticalErrorEndsTheProcessFromAnyThread) {
  death_tests_threadsafe();
  // There are no anchors here: the box line only has to appear somewhere in stderr.
  std::string expected = regex_literal(box_line(MB_SYSTEMMODAL, "Critical Error #4", "Out of memory"));
  EXPECT_EXIT(
      {
        platform_message_box_hook_set(box_print_ok);
        std::thread([] { error_raise(504); }).detach();
        // The raising thread ends the process; this one would fail the test by returning.
        std::this_thread::sleep_for(std::chrono::seconds(10));
      },
      ::testing::ExitedWithCode(0), expected);
}

// With DISPLAY unset, stdin on /dev/null and the hook removed, the platform's own output is used.
// It writes the caption and the text as two bare lines.
TEST(ErrorRaiseDeathTest, CriticalBoxGoesToStderrWithoutDisplayOrTerminal) {
  death_tests_threadsafe();
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        int null_input = open("/dev/null", O_RDONLY);
        dup2(null_input, STDIN_FILENO);
        platform_message_box_hook_set(nullptr);
        // Raised off the main thread, as a worker thread's failed allocation would be.
        std::thread([] { error_raise(257); }).detach();
        std::this_thread::sleep_for(std::chrono::seconds(10));
      },
      ::testing::ExitedWithCode(0), "^Critical Error #1\nOut of memory\n$");
}

TEST(ErrorReport, DialogShowsLineMessageAndQuestionAndYesContinues) {
  struct Case {
    int32_t number, line;
    const char *text, *caption;
  } cases[] = {
      {5, 8, "Line:8\nIllegal function call\nContinue?", "Unhandled Error #5"},
      {15, 1, "Line:1\nUnprintable error\nContinue?", "Unhandled Error #15"},
      {258, 0, "Line:0\nInvalid handle\nContinue?", "Unhandled Error #258"},
      {299, 12, "Line:12\nUnprintable error\nContinue?", "Unhandled Error #299"},
      {314, 12, "Line:12\nUnprintable error\nContinue?", "Unhandled Error #314"},
      {53, -1, "Line:4294967295\nFile not found\nContinue?", "Unhandled Error #53"},
      {INT32_MAX, 2, "Line:2\nUnprintable error\nContinue?", "Unhandled Error #2147483647"},
  };
  testkit::message_boxes_answer(IDYES);
  for (const Case& c : cases) {
    error_state_reset();
    store_release(PendingError, c.number);
    ErrorSourceLine = c.line;
    // The text is "Line:<n>\n<message>\nContinue?" and the caption is "Unhandled Error #<number>".
    // The line number is printed unsigned, so -1 reads 4294967295. 299 and 314 lie just outside
    // 300..313 and get the ordinary dialog.
    error_report();
    std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
    ASSERT_EQ(shown.size(), 1u) << "error " << c.number;
    EXPECT_EQ(shown[0].text, c.text) << "error " << c.number;
    EXPECT_EQ(shown[0].caption, c.caption) << "error " << c.number;
    EXPECT_EQ(shown[0].type, MB_YESNO | MB_SYSTEMMODAL) << "error " << c.number;
    // Yes clears the pending error and does not request a close.
    EXPECT_EQ(load_acquire(PendingError), 0) << "error " << c.number << ": Yes clears it";
    EXPECT_EQ(load_acquire(CloseRequest), 0) << "error " << c.number << ": Yes continues";
  }
  error_state_reset();
}

TEST(ErrorReport, BoxThatFailedToAppearContinues) {
  // An answer of 0 stands for a box that never appeared. The report treats it like Yes.
  testkit::message_boxes_answer(0);
  error_state_reset();
  store_release(PendingError, 5);
  error_report();
  EXPECT_EQ(load_acquire(PendingError), 0);
  EXPECT_EQ(load_acquire(CloseRequest), 0);
  testkit::message_boxes_answer(IDYES);
  error_state_reset();
}

// Any answer other than Yes, here No or OK, keeps error_report from returning. It sets bit 0 of
// ThreadsDone and a close request, and it leaves error 5 pending.
TEST(ErrorReportDeathTest, DeclinedDialogParksTheProgramThreadAndRequestsClose) {
  death_tests_threadsafe();
  struct Case {
    const char* what;
    MessageBoxHook hook;
  } cases[] = {{"No", box_print_no}, {"OK", box_print_ok}};
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          platform_message_box_hook_set(c.hook);
          store_release(PendingError, 5);
          ErrorSourceLine = 8;
          std::thread([] {
            error_report();
            // This line only runs if error_report returned. Exit code 3 then fails the expected 0.
            std::fprintf(stderr, "error_report returned\n");
            std::_Exit(3);
          }).detach();
          for (int i = 0; i < 1000 && (load_acquire(ThreadsDone) & 1) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          std::fprintf(stderr, "parked=%d close=%d pending=%d\n", load_acquire(ThreadsDone) & 1,
                       int(load_acquire(CloseRequest)), load_acquire(PendingError));
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "parked=1 close=1 pending=5\n$")
        << "answer " << c.what;
  }
}

TEST(ErrorReportDeathTest, MemoryBlockErrorsEndTheProcessAfterAnOkBox) {
  death_tests_threadsafe();
  // For 300..313 the report shows an OK box, with no "Continue?", captioned with the full number
  // (305 gives "#305"). The process then ends with 0 even though the hook answers No.
  for (int32_t number = 300; number <= 313; ++number) {
    std::string caption = std::string("Critical Error #").append(std::to_string(number));
    std::string text = std::string("Line:8\n") + error_message(number);
    std::string expected = regex_whole_line(box_line(MB_OK, caption, text));
    EXPECT_EXIT(
        {
          platform_message_box_hook_set(box_print_no);
          store_release(PendingError, number);
          ErrorSourceLine = 8;
          error_report();
        },
        ::testing::ExitedWithCode(0), expected)
        << "error " << number;
  }
  // The loop builds its expected text from error_message, so one message is pinned here on its
  // own.
  EXPECT_STREQ(error_message(301), "Invalid size");
}

TEST(ShowAlert, AlertBoxesHaveTheAlertCaptionAndAnOkButton) {
  testkit::message_boxes_answer(IDOK);
  struct Case {
    int32_t number;
    const char* text;
  } cases[] = {
      {0, "0"}, {42, "42"}, {-1, "-1"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"},
  };
  for (const Case& c : cases) {
    testkit::message_boxes_clear();
    // The number is written in decimal with its sign, for example INT32_MIN as "-2147483648".
    show_alert_number(c.number);
    std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
    ASSERT_EQ(shown.size(), 1u) << c.number;
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(shown[0].caption, "Alert");
    EXPECT_EQ(shown[0].type, MB_OK);
  }
  testkit::message_boxes_clear();
  show_alert("Image table full");
  std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Image table full");
  EXPECT_EQ(shown[0].caption, "Alert");
  EXPECT_EQ(shown[0].type, MB_OK);
}

TEST(ShowMessageBox, PassesTheBoxThroughAndReturnsTheAnswer) {
  testkit::message_boxes_answer(IDNO);
  testkit::message_boxes_clear();
  EXPECT_EQ(show_message_box(nullptr, "Save?", "Question", MB_YESNO), IDNO);
  std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Save?");
  EXPECT_EQ(shown[0].caption, "Question");
  EXPECT_EQ(shown[0].type, MB_YESNO);
  // This restores Yes, the answer the other tests assume.
  testkit::message_boxes_answer(IDYES);
}
