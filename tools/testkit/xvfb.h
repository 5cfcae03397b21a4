// A virtual X server for window tests: Xvfb on a display number it picks itself, and the
// look-ups the tests make on it (a window by title, its size, whether it still exists).
#pragma once

#include "tools/testkit/child_process.h"

#include <string>
#include <vector>

namespace testkit {

struct Xvfb {
  Child server;
  std::string display;  // ":N", empty when the server did not start
};

// Starts Xvfb with one screen (e.g. "1024x768x24") and any further options. Xvfb chooses a
// free display number and reports it; display is empty when it fails to start.
Xvfb xvfb_start(const std::string& screen = "1024x768x24",
                const std::vector<std::string>& options = {});
void xvfb_stop(Xvfb& server);

// Waits up to timeout_ms for a mapped, viewable window with exactly this title; 0 when
// none appeared.
unsigned long window_find(const std::string& display, const std::string& title, int timeout_ms);

struct WindowState {
  bool exists = false;
  bool viewable = false;
  int width = 0;
  int height = 0;
};
WindowState window_state(const std::string& display, unsigned long window);

// Presses the window's close button: a WM_DELETE_WINDOW client message sent by the
// wm_close tool. True when the message was sent.
bool window_close_button(const std::string& display, unsigned long window);

}  // namespace testkit
