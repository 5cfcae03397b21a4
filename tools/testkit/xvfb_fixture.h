// A GoogleTest fixture for tests of a program window: a virtual X server for each test, the
// program under test as a child process, and the wait for its window. Tear-down kills the
// program if it still runs and stops the server.
#pragma once

#include "tools/testkit/child_process.h"
#include "tools/testkit/xvfb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testkit {

constexpr int WINDOW_APPEARS_MS = 20000;  // generous: sanitizer builds start slowly

class XvfbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = xvfb_start();
    ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
  }
  void TearDown() override {
    child_kill(program);
    xvfb_stop(server);
  }
  // Starts csillag on the server, its stderr captured.
  void program_start() {
    program = child_start({csillag_path()}, {"DISPLAY=" + server.display}, true);
    ASSERT_GT(program.pid, 0) << "cannot start " << csillag_path();
  }
  // The window titled "Untitled", or 0 (a failed check) when none appeared in time.
  unsigned long window_wait() {
    unsigned long window = window_find(server.display, "Untitled", WINDOW_APPEARS_MS);
    EXPECT_NE(window, 0ul) << "no window titled \"Untitled\" appeared; stderr:\n"
                           << (child_running(program) ? "" : child_stderr(program));
    return window;
  }

  // Moves the window to the screen's top-left corner (without a window manager it may sit a
  // pixel off the screen, where a shot cannot read it) and gives it the keyboard focus.
  void window_prepare(unsigned long window) {
    ASSERT_TRUE(xdotool({"windowmove", std::to_string(window), "0", "0"}));
    ASSERT_TRUE(xdotool({"windowfocus", std::to_string(window)}));
  }

  // Runs xdotool with these arguments on the test's display, as a person's keyboard and
  // mouse would act; true when it succeeded.
  bool xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"/usr/bin/xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Child tool = child_start(argv, {"DISPLAY=" + server.display});
    ChildEnd end = child_wait(tool, 10000);
    if (!end.ended) child_kill(tool);
    return end.exited && end.code == 0;
  }

  Xvfb server;
  Child program;
};

}  // namespace testkit
