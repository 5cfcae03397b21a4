// The window's own events on X11. freeglut destroys the window on the close button, does
// not report Pause, Break or raw mouse motion, and types only Latin-1 characters, so these
// are caught on its display connection as Xlib converts them from the wire, before any
// caller (freeglut's own event loop included) can take them from the queue, and kept for the
// run-time's sink. Every key of the window is kept, not only those freeglut mishandles: keys
// must reach the run-time in the order they were pressed, and freeglut reports the rest at
// another moment of the event loop's turn.
//
// THREADING: everything here runs on the window thread. The wire hooks run inside whichever
// Xlib call reads the connection, and only the window thread uses that connection, so the
// kept-event list needs no lock; the hooks call no Xlib function (the display may be locked).
#include "runtime/platform/window_events.h"
#include "runtime/platform/window_events_internal.h"
#include "runtime/platform/window_selection.h"
#include "runtime/platform/window_typing.h"

#include "runtime/platform/platform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// Xlibint.h (for the wire-to-event hooks) defines min and max as macros; it comes last.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

using WireConverter = Bool (*)(Display*, XEvent*, xEvent*);
using CookieConverter = Bool (*)(Display*, XGenericEventCookie*, xEvent*);

// Room for what one turn of the event loop can read off the connection (two reads of Xlib's
// buffer of key events), so that a fast typist or a paste loses nothing.
constexpr int KEPT_CAPACITY = 4096;

Display* Connection = nullptr;
::Window OurWindow = 0;
PlatformWindowEventSink Sink = nullptr;
Atom WmProtocols = 0;
Atom WmDeleteWindow = 0;
int InputExtension = -1;  // XInput2 major opcode, -1 when the server has none
// The display check's connection, kept open until the window library has its own: a server
// that resets when its last client leaves would otherwise refuse the very next connection.
Display* CheckConnection = nullptr;

// Kept events, oldest first. A close is kept apart so that a full list never loses it.
KeptEvent Kept[KEPT_CAPACITY];
int KeptCount = 0;
// The key events behind kept key events (their `a` indexes this), translated only when
// delivered: the wire hooks may not call Xlib.
XKeyEvent KeptKeys[KEPT_CAPACITY];
// The delivery's copies: the sink, and the keys' translation, may read the connection
// again and keep more meanwhile.
KeptEvent Delivered[KEPT_CAPACITY + 1];
XKeyEvent DeliveredKeys[KEPT_CAPACITY];
bool CloseKept = false;
ReleaseHold PauseReleaseHold;
bool PointerSeen = false;
bool RawMotionSelected = false;

// The wake-up counter the window thread's wait also watches. Written once by attach
// (release) before any frame can be ready for the window; read by the wakers (acquire).
std::atomic<int> WakeFd{-1};

WireConverter PreviousConverter[LASTEvent];
CookieConverter PreviousCookieConverter = nullptr;

void keep(int32_t kind, int32_t a, int32_t b, Time time, uint32_t key) {
  if (KeptCount < KEPT_CAPACITY) Kept[KeptCount++] = {{kind, a, b, {}}, time, key};
}

// A key event of the window, translated when delivered (`a` indexes KeptKeys).
void key_keep(const XEvent* event) {
  if (KeptCount >= KEPT_CAPACITY) return;
  KeptKeys[KeptCount] = event->xkey;
  keep(PLATFORM_WINDOW_KEY, KeptCount, 0, event->xkey.time, event->xkey.keycode);
}

bool is_close_message(const XEvent* event) {
  return event->type == ClientMessage && event->xclient.window == OurWindow &&
         event->xclient.message_type == WmProtocols && event->xclient.format == 32 &&
         Atom(event->xclient.data.l[0]) == WmDeleteWindow;
}

bool is_key_event(const XEvent* event) {
  return (event->type == KeyPress || event->type == KeyRelease) && event->xkey.window == OurWindow;
}

// Events of ours that were already queued when the hooks were installed.
Bool is_ours_queued(Display*, XEvent* event, XPointer) {
  return is_close_message(event) || is_key_event(event);
}

// Converts as before, then keeps what is ours. Returning False drops the event from the
// queue, so neither freeglut nor anyone else sees it.
Bool wire_hook(Display* display, XEvent* event, xEvent* wire) {
  int type = wire->u.u.type & 0x7F;
  if (!PreviousConverter[type](display, event, wire)) return False;
  switch (event->type) {
    case ClientMessage:
      if (!is_close_message(event)) return True;
      CloseKept = true;
      return False;
    case KeyPress:
    case KeyRelease:
      if (!is_key_event(event)) return True;
      key_keep(event);
      return False;
    case SelectionRequest:
    case SelectionClear:
    case SelectionNotify:
      return selection_event_keep(event) ? False : True;
    case EnterNotify:
    case MotionNotify:
      if (event->xany.window == OurWindow) PointerSeen = true;
      return True;
    case Expose:
      // The last of a series; the window library still sees them all.
      if (event->xexpose.window == OurWindow && event->xexpose.count == 0)
        keep(PLATFORM_WINDOW_EXPOSED, 0, 0, 0, 0);
      return True;
    default:
      return True;
  }
}

// With XInput2 the window library takes pointer events as XI2 events, which replace the
// core Enter and Motion events; they arrive here. Raw motion is recorded as it is
// converted; the event itself stays queued until platform_window_events_deliver removes
// it (freeglut may take it first, harmlessly).
Bool cookie_hook(Display* display, XGenericEventCookie* cookie, xEvent* wire) {
  if (!PreviousCookieConverter(display, cookie, wire)) return False;
  if (cookie->data == nullptr) return True;
  switch (cookie->evtype) {
    case XI_Enter:
      if (static_cast<const XIEnterEvent*>(cookie->data)->event == OurWindow) PointerSeen = true;
      return True;
    case XI_Motion:
      if (static_cast<const XIDeviceEvent*>(cookie->data)->event == OurWindow) PointerSeen = true;
      return True;
    case XI_RawMotion: {
      const XIRawEvent* raw = static_cast<const XIRawEvent*>(cookie->data);
      double movement[2] = {0, 0};
      const double* value = raw->raw_values;
      for (int axis = 0; axis < raw->valuators.mask_len * 8 && axis < 2; ++axis) {
        if (XIMaskIsSet(raw->valuators.mask, axis)) movement[axis] = *value++;
      }
      keep(PLATFORM_WINDOW_RAW_MOTION, int32_t(std::lround(movement[0])),
           int32_t(std::lround(movement[1])), raw->time, 0);
      return True;
    }
    default:
      return True;
  }
}

Bool is_raw_motion(Display*, XEvent* event, XPointer) {
  return event->type == GenericEvent && event->xcookie.extension == InputExtension &&
         event->xcookie.evtype == XI_RawMotion;
}

void hook_install(int type) {
  PreviousConverter[type] = XESetWireToEvent(Connection, type, wire_hook);
}

// Only once XInput2 has registered its own converter on this connection (its first call
// does that, and would replace ours if it came later).
void cookie_hook_install() {
  if (InputExtension < 0 || PreviousCookieConverter != nullptr) return;
  PreviousCookieConverter = XESetWireToEventCookie(Connection, InputExtension, cookie_hook);
  if (PreviousCookieConverter == nullptr) XESetWireToEventCookie(Connection, InputExtension, nullptr);
}

// Raw motion is selected on the root window once the pointer has been over ours.
void raw_motion_select() {
  RawMotionSelected = true;
  if (InputExtension < 0) return;
  unsigned char mask[XIMaskLen(XI_RawMotion)] = {};
  XISetMask(mask, XI_RawMotion);
  XIEventMask selection{XIAllMasterDevices, int(sizeof mask), mask};
  XISelectEvents(Connection, DefaultRootWindow(Connection), &selection, 1);
  cookie_hook_install();
}

// A lost display connection ends the process at once: the default handler would call exit()
// and run static destructors under the other threads' feet.
int connection_lost(Display*) {
  std::fputs("The connection to the X display was lost.\n", stderr);
  platform_exit(1);
}

}  // namespace

bool platform_window_display_check(std::string* reason) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    *reason = "DISPLAY is not set";
    return false;
  }
  CheckConnection = XOpenDisplay(nullptr);
  if (CheckConnection == nullptr) {
    *reason = std::string("cannot open display \"") + name + "\"";
    return false;
  }
  return true;
}

bool platform_window_events_attach(PlatformWindowEventSink sink) {
  Connection = glXGetCurrentDisplay();
  OurWindow = glXGetCurrentDrawable();
  if (Connection == nullptr || OurWindow == 0) return false;
  Sink = sink;
  if (CheckConnection != nullptr) {
    XCloseDisplay(CheckConnection);
    CheckConnection = nullptr;
  }
  XSetIOErrorHandler(connection_lost);
  WakeFd.store(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), std::memory_order_release);
  WmProtocols = XInternAtom(Connection, "WM_PROTOCOLS", False);
  WmDeleteWindow = XInternAtom(Connection, "WM_DELETE_WINDOW", False);
  int event_base = 0, error_base = 0;
  if (!XQueryExtension(Connection, "XInputExtension", &InputExtension, &event_base, &error_base))
    InputExtension = -1;
  for (int type : {ClientMessage, KeyPress, KeyRelease, EnterNotify, MotionNotify, Expose,
                   SelectionRequest, SelectionClear, SelectionNotify})
    hook_install(type);
  cookie_hook_install();
  window_typing_open(Connection, OurWindow);
  selection_attach(Connection, OurWindow);
  XEvent event;
  while (XCheckIfEvent(Connection, &event, is_ours_queued, nullptr)) {
    if (is_close_message(&event)) CloseKept = true;
    else key_keep(&event);
  }
  return true;
}

void platform_window_events_deliver() {
  if (Connection == nullptr) return;
  // Raw motion was recorded as it arrived; here it only leaves the queue. Looked for only
  // among events already queued: XCheckIfEvent would otherwise read the socket again.
  XEvent event;
  while (RawMotionSelected && PreviousCookieConverter != nullptr && XQLength(Connection) > 0 &&
         XCheckIfEvent(Connection, &event, is_raw_motion, nullptr)) {
    if (XGetEventData(Connection, &event.xcookie)) XFreeEventData(Connection, &event.xcookie);
  }
  if (PointerSeen && !RawMotionSelected) raw_motion_select();

  // Copy out first: the sink, and the keys' translation, may read the connection again
  // and keep more.
  int count = KeptCount;
  for (int i = 0; i < count; ++i) {
    Delivered[i] = Kept[i];
    DeliveredKeys[i] = KeptKeys[i];
  }
  KeptCount = 0;
  KeptEvent* events = Delivered;
  int meaningful = 0;
  for (int i = 0; i < count; ++i) {
    if (events[i].event.kind == PLATFORM_WINDOW_KEY) {
      PlatformKeyPress key = window_typing_key(&DeliveredKeys[events[i].event.a]);
      if (key.key == PLATFORM_KEY_NONE) continue;
      events[i].event.a = 0;
      events[i].event.key = key;
    }
    events[meaningful++] = events[i];
  }
  count = meaningful;
  bool close = CloseKept;
  CloseKept = false;
  count = window_events_settle(events, count, &PauseReleaseHold, platform_clock_ms());

  if (close) Sink(PlatformWindowEvent{PLATFORM_WINDOW_CLOSE, 0, 0, {}});
  for (int i = 0; i < count; ++i) Sink(events[i].event);
  selection_events_serve(Sink);
}

void platform_window_events_wait(int32_t timeout_ms) {
  if (Connection == nullptr) {
    platform_sleep_ms(timeout_ms > 0 ? timeout_ms : 1);  // never spin, even unattached
    return;
  }
  if (CloseKept || KeptCount > 0 || selection_events_waiting() || XQLength(Connection) > 0) return;
  // Sends what callbacks left buffered and reads what has arrived since the window
  // library's turn; the wire hooks may keep some of it for the sink without queueing it.
  if (XEventsQueued(Connection, QueuedAfterFlush) > 0) return;
  if (CloseKept || KeptCount > 0 || selection_events_waiting() || timeout_ms <= 0) return;
  const int wake = WakeFd.load(std::memory_order_acquire);
  pollfd watched[2] = {{ConnectionNumber(Connection), POLLIN, 0}, {wake, POLLIN, 0}};
  if (poll(watched, wake >= 0 ? 2 : 1, timeout_ms) > 0 && (watched[1].revents & POLLIN) != 0) {
    uint64_t count = 0;
    if (read(wake, &count, sizeof count) < 0) return;  // drained by the read; nothing to do
  }
}

void platform_window_wake() {
  const int wake = WakeFd.load(std::memory_order_acquire);
  if (wake < 0) return;
  const uint64_t one = 1;
  if (write(wake, &one, sizeof one) < 0) return;  // the counter is full: a wake is pending
}
