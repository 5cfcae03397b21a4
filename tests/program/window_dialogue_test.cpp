// labels: window
// The real csillag on a virtual X server, typed at through the X server as a person would
// (xdotool): the keys travel through the window's callbacks into the keyboard buffer, and
// the whole dialogue runs to "Press any key to continue", where a fresh key ends the process
// with exit code 0.
#include "tools/testkit/child_process.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int DIALOGUE_ENDS_MS = 30000;

class CsillagOnXvfb : public testkit::XvfbTest {
 protected:
  bool type_line(const std::string& text) {
    return (text.empty() || xdotool({"type", "--delay", "30", text})) &&
           xdotool({"key", "Return"});
  }
};

TEST_F(CsillagOnXvfb, TypedDialogueEndsWithExitCode0AfterAFreshKey) {
  program_start();
  unsigned long window = window_wait();
  ASSERT_NE(window, 0ul);
  ASSERT_TRUE(xdotool({"windowfocus", std::to_string(window)}));

  // Name, three stars, "I" (not an answer: asked again), then "n". The BIOS buffer holds
  // fifteen keys, so the lines may arrive before each INPUT is reached.
  ASSERT_TRUE(type_line("Peter"));
  ASSERT_TRUE(type_line("3"));
  ASSERT_TRUE(type_line("I"));
  testkit::sleep_ms(500);
  ASSERT_TRUE(testkit::child_running(program)) << "ended before the dialogue did:\n"
                                               << testkit::child_stderr(program);
  ASSERT_TRUE(type_line("n"));

  // END discards the keys typed before its prompt, so keep pressing a key until one
  // arrives after it and ends the process.
  long long deadline = testkit::now_ms() + DIALOGUE_ENDS_MS;
  while (testkit::child_running(program) && testkit::now_ms() < deadline) {
    xdotool({"key", "x"});
    testkit::sleep_ms(300);
  }
  testkit::ChildEnd end = testkit::child_wait(program, 1000);
  ASSERT_TRUE(end.ended) << "the dialogue never ended";
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.code, 0) << testkit::child_stderr(program);
}

}  // namespace
