// labels: window
// Letters beyond ASCII typed into the real csillag on a virtual X server with a Hungarian
// key map, as a person would type them (xdotool): the prompt echoes each letter in the
// screen's code page, read back from a screenshot of the window. Letters the code page
// lacks (ő, ű) arrive as their nearest letter there (ö, ü).
#include "runtime/screen/fonts.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/frame_cells.h"
#include "tools/testkit/window_text.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t WIDTH = 640;
constexpr int32_t HEIGHT = 400;
constexpr int32_t COLUMNS = 80;
constexpr int32_t FONT = 16;
constexpr int ECHO_APPEARS_MS = 20000;  // generous: a loaded machine, a sanitizer build

int x_error_ignore(Display*, XErrorEvent*) { return 0; }

// The window's text, row by row as code page bytes (unreadable cells as 0); empty when the
// window cannot be read yet.
std::vector<std::string> screen_rows(Display* x, unsigned long window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.width < WIDTH || attributes.height < HEIGHT)
    return {};
  XImage* image = XGetImage(x, window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
  XSync(x, False);
  if (image == nullptr) return {};
  std::vector<uint32_t> pixels(WIDTH * HEIGHT);
  for (int32_t y = 0; y < HEIGHT; ++y)
    for (int32_t px = 0; px < WIDTH; ++px)
      pixels[y * WIDTH + px] = static_cast<uint32_t>(XGetPixel(image, px, y));
  XDestroyImage(image);
  std::vector<testkit::FrameCell> cells = testkit::frame_cells_decode(pixels.data(), WIDTH, HEIGHT, FONT);
  std::vector<std::string> rows;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i % COLUMNS == 0) rows.emplace_back();
    rows.back().push_back(static_cast<char>(cells[i].matched ? cells[i].code : 0));
  }
  return rows;
}

bool rows_contain(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// csillag on a server with the Hungarian key map, its window focused; types with xdotool
// and waits for the echo at the prompt, showing the screen as read when it did not appear.
class TypedLettersOnHungarianMap : public testkit::XvfbTest {
 protected:
  void SetUp() override {
    testkit::XvfbTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run_tool({"/usr/bin/setxkbmap", "hu"})) << "setxkbmap cannot set the Hungarian map";
    font_glyphs_load();  // for reading the screenshot
    font_metrics_load();
    program_start();
    window = window_wait();
    ASSERT_NE(window, 0ul);
    // Without a window manager the window may sit a pixel off the screen, where it cannot
    // be read.
    ASSERT_TRUE(run_tool({"/usr/bin/xdotool", "windowmove", std::to_string(window), "0", "0"}));
    ASSERT_TRUE(run_tool({"/usr/bin/xdotool", "windowfocus", std::to_string(window)}));
  }
  bool run_tool(const std::vector<std::string>& argv) {
    testkit::Child tool = testkit::child_start(argv, {"DISPLAY=" + server.display});
    testkit::ChildEnd end = testkit::child_wait(tool, 10000);
    if (!end.ended) testkit::child_kill(tool);
    return end.exited && end.code == 0;
  }
  bool xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "/usr/bin/xdotool");
    return run_tool(arguments);
  }
  void echo_expect(const std::string& echo) {
    Display* x = XOpenDisplay(server.display.c_str());
    ASSERT_NE(x, nullptr);
    XErrorHandler previous = XSetErrorHandler(x_error_ignore);
    std::vector<std::string> rows;
    for (int waited = 0; waited < ECHO_APPEARS_MS; waited += 100) {
      rows = screen_rows(x, window);
      if (rows_contain(rows, echo)) break;
      testkit::sleep_ms(100);
    }
    XCloseDisplay(x);
    XSetErrorHandler(previous);
    EXPECT_TRUE(rows_contain(rows, echo)) << "the screen reads:\n" << testkit::window_text_show(rows);
  }
  unsigned long window = 0;
};

TEST_F(TypedLettersOnHungarianMap, NameEchoesInTheScreensCodePage) {
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "Péter Őrs űá"}));
  // P é t e r, a space, Ő as Ö, r s, a space, ű as ü, á.
  echo_expect("P\x82ter \x99rs \x81\xA0");
}

TEST_F(TypedLettersOnHungarianMap, DeadKeysComposeTheirLetters) {
  ASSERT_TRUE(xdotool({"key", "--delay", "30", "a", "dead_acute", "e", "dead_acute", "O",
                       "dead_diaeresis", "u", "dead_doubleacute", "o", "dead_doubleacute", "U",
                       "b"}));
  // a, é, Ó as O, ü, ő as ö, Ű as Ü, b.
  echo_expect("a\x82O\x81\x94\x9A" "b");
}

// AltGr picks a key's third level on this map; it is no Alt, so what arrives is the
// character, not an Alt+letter key.
TEST_F(TypedLettersOnHungarianMap, AltGrTypesTheThirdLevelsCharacters) {
  ASSERT_TRUE(xdotool({"key", "--delay", "30", "x", "ISO_Level3_Shift+q", "ISO_Level3_Shift+w", "y"}));
  echo_expect("x\\|y");
}

// Keys typed faster than the window reads them arrive together in one read; the Control+H
// among them (Backspace to INPUT) must still act after the letters before it. The program
// is stopped while the keys are sent, so that they wait on its connection together.
TEST_F(TypedLettersOnHungarianMap, KeysArrivingTogetherKeepTheirOrder) {
  ASSERT_TRUE(xdotool({"type", "--delay", "30", "ok"}));
  echo_expect("? ok");
  ASSERT_EQ(kill(program.pid, SIGSTOP), 0);
  bool typed = xdotool({"key", "--delay", "0", "a", "b", "c", "ctrl+h", "x", "y"});
  ASSERT_EQ(kill(program.pid, SIGCONT), 0);
  ASSERT_TRUE(typed);
  echo_expect("? okabxy");
}

}  // namespace
