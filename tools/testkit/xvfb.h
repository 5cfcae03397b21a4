// A virtual X server for window tests: Xvfb on a display number it picks itself, and the
// look-ups the tests make on it (a window by title, its size, whether it still exists).
#pragma once

#include "tools/testkit/child_process.h"

#include <cstdint>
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
  int x = 0;  // the top-left corner on the screen
  int y = 0;
};
WindowState window_state(const std::string& display, unsigned long window);

// What the screen shows of a window, as a person would see it. Without a window manager a
// window may stand partly off the screen's edge, and only the part on the screen can be
// read: window pixels [left, right) x [top, bottom).
struct WindowShot {
  int width = 0, height = 0;  // the window's size
  int x = 0, y = 0;           // its top-left corner on the screen
  int left = 0, top = 0, right = 0, bottom = 0;
  std::vector<uint32_t> pixels;  // width x height, 0xFFRRGGBB, rows top down; 0 off the screen
};
// A shot of a mapped window; no pixels when it cannot be read (gone, unmapped, wholly off
// the screen, or a screen that is not 24-bit true colour).
WindowShot window_shot(const std::string& display, unsigned long window);

// Presses the window's close button: a WM_DELETE_WINDOW client message sent by the
// wm_close tool. True when the message was sent.
bool window_close_button(const std::string& display, unsigned long window);

}  // namespace testkit
