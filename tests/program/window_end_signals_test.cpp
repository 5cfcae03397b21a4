// labels: window
// The real csillag on a virtual X server, ended from outside while its error dialog is open:
// every helper process that showed the dialog ends with it and the dialog leaves the
// screen, whichever signal ended the program; the signals that ask for an end get the
// orderly one, exit code 0, although the program thread is held in the dialog.
#include "runtime/frame/frame.h"
#include "tools/testkit/chain_writer.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/process_tree.h"
#include "tools/testkit/xvfb.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Generous limits that only catch an end that never comes, also on a busy machine.
constexpr int PROGRAM_ENDS_MS = 30000;
constexpr int HELPERS_END_MS = 30000;
constexpr int DIALOG_GOES_MS = 30000;

const std::string DIALOG_CAPTION = "Unhandled Error #5";

class ErrorDialogOnXvfb : public testkit::XvfbTest {
 protected:
  void SetUp() override {
    // The dialog's helpers, orphaned by the program's end, come to this process.
    testkit::orphans_adopt();
    XvfbTest::SetUp();
  }
  void TearDown() override {
    testkit::processes_kill(tree);
    std::error_code ignored;
    if (!hand_over.empty()) fs::remove(hand_over, ignored);
    XvfbTest::TearDown();
  }

  // Starts csillag announcing a hand-over that asks for a screen mode that does not exist:
  // the program's first line reports error 5 in a dialog and waits for the answer.
  void program_start_with_error(const std::string& file_name) {
    fs::path folder = fs::path(testkit::csillag_path()).parent_path();
    std::string bytes = testkit::chain_head(folder.string());
    testkit::chain_word_append(bytes, CHAIN_TAG_DOS_SCREEN);
    testkit::chain_word_append(bytes, 5);
    testkit::chain_word_append(bytes, CHAIN_TAG_END);
    testkit::chain_word_append(bytes, 0);
    hand_over = folder / file_name;
    ASSERT_TRUE(testkit::chain_file_write(hand_over.string(), bytes)) << hand_over;
    program = testkit::child_start(
        {testkit::csillag_path(), testkit::chain_command_line("", file_name)},
        {"DISPLAY=" + server.display}, true);
    ASSERT_GT(program.pid, 0) << "cannot start " << testkit::csillag_path();
  }

  // Waits until no window with the dialog's caption is left on the server.
  bool dialog_gone() {
    long long deadline = testkit::now_ms() + DIALOG_GOES_MS;
    while (testkit::window_find(server.display, DIALOG_CAPTION, 0) != 0) {
      if (testkit::now_ms() >= deadline) return false;
      testkit::sleep_ms(20);
    }
    return true;
  }

  fs::path hand_over;
  std::vector<pid_t> tree;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(ErrorDialogOnXvfb, SignalEndsTheProgramAndTakesTheDialogAndItsHelpersAlong) {
  struct Case {
    int signal;
    const char* name;
    const char* file_name;  // one hand-over each: the program leaves it when it fails
    bool orderly;           // exit code 0 through the shutdown; otherwise killed by the signal
  } cases[] = {
      {SIGTERM, "TERM", "chain711.tmp", true},
      {SIGINT, "INT", "chain712.tmp", true},
      {SIGHUP, "HUP", "chain713.tmp", true},
      {SIGKILL, "KILL", "chain714.tmp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program_start_with_error(c.file_name);
    unsigned long dialog = testkit::window_find(server.display, DIALOG_CAPTION,
                                                testkit::WINDOW_APPEARS_MS);
    ASSERT_NE(dialog, 0ul) << "no error dialog appeared; stderr:\n"
                           << (testkit::child_running(program) ? "" : testkit::child_stderr(program));
    tree = testkit::process_tree(program.pid);
    ASSERT_GE(tree.size(), 2u) << "the dialog is shown by a helper process";
    // The dialog library forks; a process that forks with a second thread running can leave
    // its child hanging on a lock that thread held, and the dialog would never appear.
    for (size_t i = 1; i < tree.size(); ++i)
      EXPECT_LE(testkit::thread_count(tree[i]), 1) << "helper process " << tree[i] << " runs threads";

    ASSERT_EQ(kill(program.pid, c.signal), 0);
    testkit::ChildEnd end = testkit::child_wait(program, PROGRAM_ENDS_MS);
    ASSERT_TRUE(end.ended) << "still running with the dialog open";
    if (c.orderly) {
      EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
      EXPECT_EQ(end.code, 0) << testkit::child_stderr(program);
    } else {
      EXPECT_EQ(end.signal, c.signal);
    }
    std::vector<std::string> left = testkit::processes_still_running(tree, HELPERS_END_MS);
    EXPECT_TRUE(left.empty()) << "processes of the program left running:\n" << joined(left);
    EXPECT_TRUE(dialog_gone()) << "the error dialog stayed on the screen";

    testkit::processes_kill(tree);
    testkit::child_kill(program);
    std::error_code ignored;
    fs::remove(hand_over, ignored);
  }
}

}  // namespace
