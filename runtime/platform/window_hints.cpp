// What the window tells the window manager about itself: a fixed size (the picture always
// has the frame's size; the renderer changes it, never the user) and its icon.
#include "runtime/platform/window_events.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

void platform_window_size_fix(int32_t width, int32_t height) {
  Display* connection = glXGetCurrentDisplay();
  ::Window window = glXGetCurrentDrawable();
  if (connection == nullptr || window == 0) return;
  XSizeHints* hints = XAllocSizeHints();
  if (hints == nullptr) return;
  if (width > 0 && height > 0) {
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
  }
  XSetWMNormalHints(connection, window, hints);
  XFree(hints);
}

void platform_window_place_unmanaged() {
  Display* connection = glXGetCurrentDisplay();
  ::Window window = glXGetCurrentDrawable();
  if (connection == nullptr || window == 0) return;
  // A window manager that follows the desktop conventions names its check window here.
  Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &left, &data) == Success) {
      const bool managed = data != nullptr && items == 1;
      if (data != nullptr) XFree(data);
      if (managed) return;
    }
  }
  XMoveWindow(connection, window, 0, 0);
}

void platform_window_icon_set(const uint32_t* const* images, const int32_t* sizes, int32_t count) {
  Display* connection = glXGetCurrentDisplay();
  ::Window window = glXGetCurrentDrawable();
  if (connection == nullptr || window == 0) return;
  // Each image as its width, its height and its pixels; Xlib carries 32-bit property items
  // in longs, whatever their size.
  std::vector<unsigned long> icon;
  for (int32_t i = 0; i < count; ++i) {
    if (images[i] == nullptr || sizes[i] <= 0) continue;
    const int64_t n = int64_t(sizes[i]) * sizes[i];
    icon.push_back(static_cast<unsigned long>(sizes[i]));
    icon.push_back(static_cast<unsigned long>(sizes[i]));
    for (int64_t p = 0; p < n; ++p) icon.push_back(images[i][p]);
  }
  if (icon.empty()) return;
  Atom property = XInternAtom(connection, "_NET_WM_ICON", False);
  XChangeProperty(connection, window, property, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon.data()), int(icon.size()));
}
