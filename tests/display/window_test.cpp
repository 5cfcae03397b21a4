// labels: window
// The window on a virtual X server: csillag opens a 640 x 400 window titled "Untitled", the
// close button ends it with exit code 0 through the main loop's shutdown without destroying
// the window, and a display that cannot give OpenGL, or no display at all, ends it at once.
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/xvfb.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <vector>
#include <poll.h>
#include <unistd.h>

namespace {

using testkit::WINDOW_APPEARS_MS;
// About 35 ms on a quiet machine; the limit only catches a close that never ends the
// process, with room for sanitizer builds on a loaded machine.
constexpr int CLOSE_ENDS_MS = 10000;

using WindowOnXvfb = testkit::XvfbTest;

TEST_F(WindowOnXvfb, OpensUntitled640x400AndCloseButtonEndsWithExitCode0) {
  program_start();
  unsigned long window = window_wait();
  ASSERT_NE(window, 0ul);
  testkit::WindowState state = testkit::window_state(server.display, window);
  EXPECT_TRUE(state.viewable);
  EXPECT_EQ(state.width, 640);
  EXPECT_EQ(state.height, 400);
  // No window manager places it: the program puts it wholly on the screen.
  for (int waited = 0; waited < WINDOW_APPEARS_MS && (state.x != 0 || state.y != 0); waited += 20) {
    testkit::sleep_ms(20);
    state = testkit::window_state(server.display, window);
  }
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.y, 0);

  ASSERT_TRUE(testkit::window_close_button(server.display, window));
  testkit::ChildEnd end = testkit::child_wait(program, CLOSE_ENDS_MS);
  ASSERT_TRUE(end.ended) << "still running " << CLOSE_ENDS_MS << " ms after the close button";
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.code, 0) << testkit::child_stderr(program);
}

// What a window manager reads off the window: a size it may not change (no sizing border)
// and the star icon in both sizes, its middle yellow and its corners transparent.
TEST_F(WindowOnXvfb, TellsTheWindowManagerItsFixedSizeAndIcon) {
  program_start();
  unsigned long window = window_wait();
  ASSERT_NE(window, 0ul);
  Display* x = XOpenDisplay(server.display.c_str());
  ASSERT_NE(x, nullptr);

  // The hints follow the window's creation in the program's request stream; wait for them.
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  for (int waited = 0; waited < WINDOW_APPEARS_MS; waited += 20) {
    if (XGetWMNormalHints(x, window, hints, &supplied) && (hints->flags & PMaxSize) != 0) break;
    testkit::sleep_ms(20);
  }
  EXPECT_EQ(hints->flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
  EXPECT_EQ(hints->min_width, 640);
  EXPECT_EQ(hints->max_width, 640);
  EXPECT_EQ(hints->min_height, 400);
  EXPECT_EQ(hints->max_height, 400);
  XFree(hints);

  Atom type = 0;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  // The icon follows the hints; wait for it the same way.
  for (int waited = 0; waited < WINDOW_APPEARS_MS && data == nullptr; waited += 20) {
    ASSERT_EQ(XGetWindowProperty(x, window, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20,
                                 False, XA_CARDINAL, &type, &format, &items, &left, &data),
              Success);
    if (data == nullptr) testkit::sleep_ms(20);
  }
  ASSERT_NE(data, nullptr) << "no icon";
  const unsigned long* icon = reinterpret_cast<const unsigned long*>(data);
  std::vector<unsigned long> sizes;
  for (unsigned long at = 0; at + 2 <= items;) {
    unsigned long width = icon[at], height = icon[at + 1];
    ASSERT_EQ(width, height);
    ASSERT_LE(at + 2 + width * height, items);
    const unsigned long* pixels = icon + at + 2;
    EXPECT_EQ(pixels[(height / 2) * width + width / 2] & 0xFFFFFFFF, 0xFFFFD700ul) << width;
    EXPECT_EQ(pixels[0] >> 24 & 0xFF, 0ul) << width;
    sizes.push_back(width);
    at += 2 + width * height;
  }
  EXPECT_EQ(sizes, (std::vector<unsigned long>{16, 32}));
  XFree(data);
  XCloseDisplay(x);
}

// A display that goes away under the window (the server ends, the session is closed) ends
// the program at once with a message, never a hang.
TEST_F(WindowOnXvfb, EndsPromptlyWithAMessageWhenTheServerGoesAway) {
  program_start();
  unsigned long window = window_wait();
  ASSERT_NE(window, 0ul);
  testkit::xvfb_stop(server);
  testkit::ChildEnd end = testkit::child_wait(program, CLOSE_ENDS_MS);
  ASSERT_TRUE(end.ended) << "still running " << CLOSE_ENDS_MS << " ms after the server ended";
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_NE(end.code, 0);
  EXPECT_NE(testkit::child_stderr(program).find("connection to the X display was lost"),
            std::string::npos)
      << testkit::child_stderr(program);
}

// With exit requests taken over by the program, the close button only reports: the window
// stays, and the program sees ExitRequest bit 0. Runs the run-time itself in a child.
int ReportPipe = -1;

void program_waiting_for_exit_request(int32_t) {
  while ((load_acquire(ExitRequest) & 1) == 0) platform_sleep_ms(5);
  char seen = 'c';
  if (write(ReportPipe, &seen, 1) != 1) platform_exit(3);
  park_program_thread();
}

TEST_F(WindowOnXvfb, CloseButtonWithExitTrappedKeepsWindowAndReportsRequest) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    ReportPipe = fds[1];
    setenv("DISPLAY", server.display.c_str(), 1);
    store_release(ExitTrapEnabled, 1);
    char name[] = "window_test";
    char* argv[] = {name, nullptr};
    startup_main(1, argv, program_waiting_for_exit_request);
  }
  close(fds[1]);
  program.pid = pid;
  unsigned long window = window_wait();
  ASSERT_NE(window, 0ul);

  ASSERT_TRUE(testkit::window_close_button(server.display, window));
  pollfd report{fds[0], POLLIN, 0};
  char seen = 0;
  ASSERT_EQ(poll(&report, 1, 5000), 1) << "the program never saw ExitRequest";
  ASSERT_EQ(read(fds[0], &seen, 1), 1);
  close(fds[0]);
  EXPECT_EQ(seen, 'c');

  testkit::sleep_ms(200);  // give a wrongly handled close time to destroy the window
  EXPECT_TRUE(testkit::child_running(program)) << "the process ended although exit is trapped";
  testkit::WindowState state = testkit::window_state(server.display, window);
  EXPECT_TRUE(state.exists) << "the close button destroyed the window";
  EXPECT_TRUE(state.viewable);
}

// Under Xvfb every screen that offers OpenGL at all offers RGBA with double buffering and a
// depth buffer, so the display-mode check itself cannot fail there. The nearest impossible
// display is a screen without OpenGL (8-bit colour: Xvfb then has no GLX); freeglut reports
// it as a fatal error, which goes through the exit function the window hands it: code 1.
TEST(WindowWithoutOpenGL, EndsWithExitCode1) {
  testkit::Xvfb server = testkit::xvfb_start("640x480x8");
  ASSERT_FALSE(server.display.empty()) << "Xvfb did not start";
  testkit::Child program =
      testkit::child_start({testkit::csillag_path()}, {"DISPLAY=" + server.display}, true);
  testkit::ChildEnd end = testkit::child_wait(program, WINDOW_APPEARS_MS);
  testkit::child_kill(program);
  testkit::xvfb_stop(server);
  ASSERT_TRUE(end.ended) << "csillag kept running on a display without OpenGL";
  EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
  EXPECT_EQ(end.code, 1);
}

// Asked for the window where there is no display (without the setting the program would
// take the terminal or a pipe instead).
TEST(WindowWithoutDisplay, SaysSoOnStderrAndEndsNonZero) {
  struct Case {
    const char* name;
    const char* environment;
    const char* reason;
  } cases[] = {
      {"DISPLAY unset", "DISPLAY", "DISPLAY is not set"},
      {"DISPLAY empty", "DISPLAY=", "DISPLAY is not set"},
      {"no server there", "DISPLAY=:32761", "cannot open display \":32761\""},
  };
  for (const Case& c : cases) {
    testkit::Child program = testkit::child_start({testkit::csillag_path()},
                                                  {c.environment, "CSILLAG_SCREEN=window"}, true);
    testkit::ChildEnd end = testkit::child_wait(program, 10000);
    std::string text = end.ended ? testkit::child_stderr(program) : "";
    testkit::child_kill(program);
    ASSERT_TRUE(end.ended) << c.name << ": still running";
    EXPECT_TRUE(end.exited) << c.name << ": ended by signal " << end.signal;
    EXPECT_NE(end.code, 0) << c.name;
    EXPECT_NE(text.find("no display"), std::string::npos) << c.name << ": " << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << c.name << ": " << text;
  }
}

}  // namespace
