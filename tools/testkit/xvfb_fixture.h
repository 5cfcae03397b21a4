// A GoogleTest fixture for tests of a program window: a virtual X server for each test, the
// program under test as a child process, and the wait for its window. Tear-down kills the
// program if it still runs and stops the server.
#pragma once

#include "tools/testkit/child_process.h"
#include "tools/testkit/xvfb.h"

#include <gtest/gtest.h>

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

  Xvfb server;
  Child program;
};

}  // namespace testkit
