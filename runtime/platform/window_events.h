// The window's own events on X11: the close button, the keys, and raw mouse motion, which
// the window library either does not report or mishandles (it destroys the window on the
// close button, types only Latin-1 and knows no Pause key). Taken off the library's display
// connection on the window thread, and the wait for the next event of that connection.
#pragma once

#include "runtime/platform/window_keys.h"

#include <cstdint>
#include <cstddef>
#include <string>

enum : int32_t {
  PLATFORM_WINDOW_CLOSE = 1,       // the close button
  PLATFORM_WINDOW_KEY = 2,         // a key pressed, repeated or released: `key`
  PLATFORM_WINDOW_RAW_MOTION = 3,  // a, b = relative movement in device units
  PLATFORM_WINDOW_EXPOSED = 4,     // part of the window must be drawn again
  PLATFORM_WINDOW_PASTE = 5,       // a paste's text came: a = its length in bytes; the text
                                   // is platform_selection_pasted() during the call
};

struct PlatformWindowEvent {
  int32_t kind;  // PLATFORM_WINDOW_*
  int32_t a;     // as the kind says, else 0
  int32_t b;
  PlatformKeyPress key;  // PLATFORM_WINDOW_KEY
};

using PlatformWindowEventSink = void (*)(const PlatformWindowEvent& event);

// True when an X display can be opened; otherwise false with a one-line reason
// ("DISPLAY is not set", "cannot open display \":7\"").
bool platform_window_display_check(std::string* reason);

// Attaches to the display connection of the calling thread's current OpenGL context (the
// window library's own) and to the drawable of that context, which is the window. From here
// on every close-button message and every key event of the window read from that connection,
// by anyone, is kept for the sink instead of reaching the window library; those already
// queued are taken out too. So all keys reach the sink in the order they were pressed, as
// PLATFORM_WINDOW_KEY records, and none reaches the window library's callbacks.
// Call it right after the window is created, before anything else reads the connection.
// Window thread only. False when there is no current context: then nothing is kept, and
// the window would have neither keys nor a close button the run-time hears.
bool platform_window_events_attach(PlatformWindowEventSink sink);

// Hands the kept events to the sink, oldest first, and removes raw-motion events from the
// connection's queue. Selects raw motion on the root window once the pointer has been over
// the window. Window thread only.
void platform_window_events_deliver();

// Waits until the connection has an event, an event is kept for the sink,
// platform_window_wake was called, or timeout_ms have passed (0: do not wait). Flushes
// requests first. Window thread only.
void platform_window_events_wait(int32_t timeout_ms);

// Ends the window thread's wait at once (a new frame is ready). Any thread; does nothing
// before the window exists.
void platform_window_wake();

// ---- The window's selections (window_selection.cpp) -----------------------------------------
// Window thread, once attached.

enum PlatformSelection : int32_t { PLATFORM_SELECTION_PRIMARY, PLATFORM_SELECTION_CLIPBOARD };

// Makes UTF-8 text the CLIPBOARD and the PRIMARY selection, served by this window to any
// program that asks, until another takes them.
void platform_selection_offer(const char* utf8, size_t length);
// Asks the selection's owner for its text; it comes as a PLATFORM_WINDOW_PASTE event (nothing
// comes when there is no owner or no text). A request while one is unanswered is ignored.
void platform_selection_paste(PlatformSelection which);
// The text of the last paste, UTF-8.
const std::string& platform_selection_pasted();

// ---- The window's hints to the window manager (window_hints.cpp) ----------------------------
// Window thread, once the window exists (its OpenGL context current).

// Fixes the window's size for the window manager (minimum = maximum = width x height), so
// that it offers no sizing border; 0 x 0 lifts the fix, as full screen needs.
void platform_window_size_fix(int32_t width, int32_t height);

// Without a window manager the window stays where it was created, which the window library
// leaves a pixel off the screen (and full screen then moves it further off): moves it to the
// screen's top-left corner then. Nothing with a window manager, which places windows itself.
void platform_window_place_unmanaged();

// The window's icon in every size the window manager may pick from: images[i] is
// sizes[i] x sizes[i] pixels of 0xAARRGGBB, row by row.
void platform_window_icon_set(const uint32_t* const* images, const int32_t* sizes, int32_t count);
