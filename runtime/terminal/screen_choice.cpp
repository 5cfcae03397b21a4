// The choice of screen from the environment.
#include "runtime/terminal/screen_choice.h"

#include "runtime/platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

ScreenKind screen_kind_choose(const char* setting, bool (*display)(), bool input_is_terminal,
                              bool output_is_terminal, bool* unknown) {
  *unknown = false;
  // A null or empty setting skips the name checks and chooses as auto without setting *unknown.
  if (setting != nullptr && *setting != '\0') {
    if (std::strcmp(setting, "window") == 0) return ScreenKind::WINDOW;
    if (std::strcmp(setting, "terminal") == 0) return ScreenKind::TERMINAL;
    if (std::strcmp(setting, "pipe") == 0) return ScreenKind::PIPE;
    // strcmp matches names exactly, so "Window" or "auto " sets *unknown and falls through to the
    // auto choice below.
    if (std::strcmp(setting, "auto") != 0) *unknown = true;
  }
  // display() runs only once no named setting has returned, so "terminal" or "pipe" never probes
  // for a display.
  if (display()) return ScreenKind::WINDOW;
  // With a keyboard on input but output redirected to a file, this fails and the pipe is chosen.
  if (input_is_terminal && output_is_terminal) return ScreenKind::TERMINAL;
  return ScreenKind::PIPE;
}

ScreenKind screen_kind_of_process() {
  const char* setting = std::getenv("CSILLAG_SCREEN");
  bool unknown = false;
  ScreenKind kind = screen_kind_choose(setting, platform_display_available, isatty(0) != 0,
                                       isatty(1) != 0, &unknown);
  // setting is non-null here, because *unknown is set only inside the non-empty branch.
  if (unknown)
    std::fprintf(stderr,
                 "CSILLAG_SCREEN=%s is none of window, terminal, pipe, auto; choosing as auto.\n",
                 setting);
  return kind;
}
