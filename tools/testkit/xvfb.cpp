// A virtual X server for window tests, and the window look-ups the tests make on it.
#include "tools/testkit/xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace testkit {
namespace {

// Windows come and go while the tests look at them: a vanished window is an answer, not a
// reason to end the test process (Xlib's default error handler would exit).
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

struct Connection {
  Display* display;
  XErrorHandler previous;
  explicit Connection(const std::string& name)
      : display(XOpenDisplay(name.c_str())), previous(XSetErrorHandler(ignore_x_error)) {}
  ~Connection() {
    if (display) XCloseDisplay(display);
    XSetErrorHandler(previous);
  }
};

// Reads the display number Xvfb writes to its -displayfd pipe, within timeout_ms.
std::string display_number_read(int fd, int timeout_ms) {
  std::string number;
  long long deadline = now_ms() + timeout_ms;
  while (now_ms() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, int(deadline - now_ms())) <= 0) break;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

::Window window_named(Display* display, ::Window parent, const std::string& title) {
  ::Window root_return, parent_return, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    // The title's bytes whatever its encoding: a dialog may set it as UTF-8, which
    // XFetchName (Latin-1 STRING only) does not return.
    XTextProperty name{};
    if (XGetWMName(display, children[i], &name) && name.value) {
      if (name.format == 8 &&
          title == std::string(reinterpret_cast<const char*>(name.value), name.nitems))
        found = children[i];
      XFree(name.value);
    }
    if (found == 0) found = window_named(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

Xvfb xvfb_start(const std::string& screen, const std::vector<std::string>& options) {
  Xvfb server;
  int fds[2];
  if (pipe(fds) != 0) return server;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                   "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  // -noreset: the tests' own short connections must not make the server reset (and refuse
  // connections meanwhile) each time the last of them closes.
  argv.insert(argv.end(), options.begin(), options.end());
  // Its stderr is captured only to keep the server's chatter out of the test output.
  server.server = child_start(argv, {}, true);
  close(fds[1]);
  std::string number = server.server.pid > 0 ? display_number_read(fds[0], 10000) : "";
  close(fds[0]);
  if (number.empty()) {
    child_kill(server.server);
    return server;
  }
  server.display = ":" + number;
  return server;
}

void xvfb_stop(Xvfb& server) {
  if (child_running(server.server)) {
    kill(server.server.pid, SIGTERM);
    if (!child_wait(server.server, 3000).ended) child_kill(server.server);
  }
  child_kill(server.server);  // closes the stderr pipe
  server.display.clear();
}

unsigned long window_find(const std::string& display, const std::string& title, int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  for (;;) {
    {
      Connection c(display);
      if (c.display) {
        ::Window w = window_named(c.display, DefaultRootWindow(c.display), title);
        XWindowAttributes attributes{};
        if (w != 0 && XGetWindowAttributes(c.display, w, &attributes) &&
            attributes.map_state == IsViewable)
          return w;
      }
    }
    if (now_ms() >= deadline) return 0;
    sleep_ms(20);
  }
}

WindowState window_state(const std::string& display, unsigned long window) {
  WindowState state;
  Connection c(display);
  XWindowAttributes attributes{};
  if (c.display == nullptr || !XGetWindowAttributes(c.display, window, &attributes)) return state;
  state.exists = true;
  state.viewable = attributes.map_state == IsViewable;
  state.width = attributes.width;
  state.height = attributes.height;
  ::Window child;
  XTranslateCoordinates(c.display, window, attributes.root, 0, 0, &state.x, &state.y, &child);
  return state;
}

WindowShot window_shot(const std::string& display, unsigned long window) {
  WindowShot shot;
  Connection c(display);
  XWindowAttributes attributes{};
  if (c.display == nullptr || !XGetWindowAttributes(c.display, window, &attributes) ||
      attributes.map_state != IsViewable)
    return shot;
  ::Window child;
  XTranslateCoordinates(c.display, window, attributes.root, 0, 0, &shot.x, &shot.y, &child);
  shot.width = attributes.width;
  shot.height = attributes.height;
  const int screen_width = WidthOfScreen(attributes.screen);
  const int screen_height = HeightOfScreen(attributes.screen);
  shot.left = std::max(0, -shot.x);
  shot.top = std::max(0, -shot.y);
  shot.right = std::min(shot.width, screen_width - shot.x);
  shot.bottom = std::min(shot.height, screen_height - shot.y);
  if (shot.right <= shot.left || shot.bottom <= shot.top) return shot;
  XImage* image = XGetImage(c.display, window, shot.left, shot.top,
                            unsigned(shot.right - shot.left), unsigned(shot.bottom - shot.top),
                            AllPlanes, ZPixmap);
  if (image == nullptr) return shot;
  if (image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF) {
    shot.pixels.assign(size_t(shot.width) * size_t(shot.height), 0);
    for (int y = shot.top; y < shot.bottom; ++y)
      for (int x = shot.left; x < shot.right; ++x)
        shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] =
            0xFF000000u | uint32_t(XGetPixel(image, x - shot.left, y - shot.top) & 0xFFFFFF);
  }
  XDestroyImage(image);
  return shot;
}

bool window_close_button(const std::string& display, unsigned long window) {
  Child tool = child_start({tool_path("wm_close"), std::to_string(window)}, {"DISPLAY=" + display});
  ChildEnd end = child_wait(tool, 5000);
  if (!end.ended) child_kill(tool);
  return end.exited && end.code == 0;
}

}  // namespace testkit
