// labels: window
// Keys pressed on a virtual X server's keyboard (xdotool) into the real window of a small
// program that shows what INKEY$ returns for each key: every key that has no character of
// its own must arrive as character 0 and its PC scan code, the keypad as Num Lock says.
#include "runtime/screen/fonts.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/window_text.h"
#include "tools/testkit/xvfb_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int KEY_SHOWN_MS = 20000;  // generous: a loaded machine, a sanitizer build

class KeyCodesInTheWindow : public testkit::XvfbTest {
 protected:
  void SetUp() override {
    testkit::XvfbTest::SetUp();
    if (HasFatalFailure()) return;
    font_glyphs_load();  // for reading the screenshots
    font_metrics_load();
    program = testkit::child_start({testkit::tool_path("key_codes")},
                                   {"DISPLAY=" + server.display}, true);
    ASSERT_GT(program.pid, 0);
    window = window_wait();
    ASSERT_NE(window, 0ul);
    window_prepare(window);
  }
  unsigned long window = 0;
};

TEST_F(KeyCodesInTheWindow, EachKeyGivesItsCode) {
  struct Case {
    const char* keys;   // as xdotool names them
    const char* codes;  // what INKEY$ returns, as character codes; null: nothing arrives
  } cases[] = {
      {"F1", " 0 59"},          {"F10", " 0 68"},         {"F11", " 0 133"},
      {"F12", " 0 134"},        {"shift+F1", " 0 84"},    {"ctrl+F2", " 0 95"},
      {"alt+F3", " 0 106"},     {"Left", " 0 75"},        {"Up", " 0 72"},
      {"Right", " 0 77"},       {"Down", " 0 80"},        {"Home", " 0 71"},
      {"End", " 0 79"},         {"Prior", " 0 73"},       {"Next", " 0 81"},
      {"Insert", " 0 82"},      {"Delete", " 0 83"},      {"ctrl+Home", " 0 119"},
      {"alt+Up", " 0 152"},     {"Tab", " 9"},            {"shift+Tab", " 0 15"},
      {"alt+a", " 0 30"},       {"alt+z", " 0 44"},       {"ctrl+a", " 1"},
      {"ctrl+shift+a", " 1"},   {"ctrl+Return", " 10"},   {"Escape", " 27"},
      {"BackSpace", " 8"},      {"a", " 97"},             {"shift+a", " 65"},
      // The keypad with Num Lock off (the server starts with it off): its cursor keys.
      {"KP_End", " 0 79"},      {"KP_Up", " 0 72"},       {"KP_Begin", " 0 76"},
      {"KP_Insert", " 0 82"},   {"KP_Delete", " 0 83"},   {"KP_Add", " 43"},
      {"KP_Subtract", " 45"},   {"KP_Multiply", " 42"},   {"KP_Divide", " 47"},
      {"KP_Enter", " 13"},
      // With Num Lock on: the digits and the point; with Shift the cursor keys again.
      {"Num_Lock", nullptr},
      {"KP_End", " 49"},        {"KP_Up", " 56"},         {"KP_Begin", " 53"},
      {"KP_Insert", " 48"},     {"KP_Delete", " 46"},     {"KP_Add", " 43"},
      {"KP_Enter", " 13"},
      {"Num_Lock", nullptr},
      {"KP_Prior", " 0 73"},
  };
  int count = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(xdotool({"key", c.keys})) << c.keys;
    if (c.codes == nullptr) continue;
    const std::string expected = "K " + std::to_string(++count) + ":" + c.codes + " ";
    std::vector<std::string> rows;
    if (!testkit::window_text_wait(server.display, window, expected, true, KEY_SHOWN_MS, &rows)) {
      ADD_FAILURE() << c.keys << ": expected \"" << expected << "\"; the screen reads:\n"
                    << testkit::window_text_show(rows);
      return;  // the count no longer matches the program's
    }
  }
}

}  // namespace
