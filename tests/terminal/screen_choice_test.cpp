// Which screen the run-time takes: the setting first, then what the machine offers.
#include "runtime/terminal/screen_choice.h"

#include <gtest/gtest.h>

namespace {

bool display_yes() { return true; }
bool display_no() { return false; }

// A setting of "window", "terminal" or "pipe" wins outright. A null, empty, "auto" or unrecognised
// setting falls through: a display gives a window, input and output both terminals give a
// terminal, and anything else gives a pipe. A setting that isn't recognised (matching is
// case-sensitive) sets the flag.
TEST(ScreenChoice, SettingThenDisplayThenTerminalThenPipe) {
  struct Case {
    const char* setting;
    bool display, input_terminal, output_terminal;
    ScreenKind kind;
    bool unknown;
  } cases[] = {
      {"window", false, false, false, ScreenKind::WINDOW, false},
      {"terminal", true, false, false, ScreenKind::TERMINAL, false},
      {"pipe", true, true, true, ScreenKind::PIPE, false},
      {nullptr, true, true, true, ScreenKind::WINDOW, false},
      {"auto", false, true, true, ScreenKind::TERMINAL, false},
      {"", false, true, false, ScreenKind::PIPE, false},
      {nullptr, false, false, true, ScreenKind::PIPE, false},
      {"Terminal", false, true, true, ScreenKind::TERMINAL, true},  // unknown: as auto
      {"tty", true, true, true, ScreenKind::WINDOW, true},
  };
  for (const Case& c : cases) {
    // The flag starts at the opposite of the expected answer, so the check proves the function
    // writes it either way.
    bool unknown = !c.unknown;
    EXPECT_EQ(screen_kind_choose(c.setting, c.display ? display_yes : display_no, c.input_terminal,
                                 c.output_terminal, &unknown),
              c.kind)
        << (c.setting ? c.setting : "(none)");
    EXPECT_EQ(unknown, c.unknown) << (c.setting ? c.setting : "(none)");
  }
}

}  // namespace
