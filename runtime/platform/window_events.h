// The window's own events on X11: the close button, the Pause and Break keys, raw mouse
// motion and typed characters, which the window library either does not report or
// mishandles (it destroys the window on the close button, types only Latin-1). Taken off the library's display connection on the window
// thread, and the wait for the next event of that connection.
#pragma once

#include <cstdint>
#include <string>

enum : int32_t {
  PLATFORM_WINDOW_CLOSE = 1,       // the close button; a, b unused
  PLATFORM_WINDOW_PAUSE_KEY = 2,   // a = 1 for Break (Pause with Control), 0 for Pause;
                                   // b = 1 press, 0 release
  PLATFORM_WINDOW_RAW_MOTION = 3,  // a, b = relative movement in device units
  PLATFORM_WINDOW_TYPED = 4,       // a = the Unicode character a key of the window types,
                                   // where the window library does not report it (see
                                   // window_typing.h); b = 1 press, 0 release
};

using PlatformWindowEventSink = void (*)(int32_t kind, int32_t a, int32_t b);

// True when an X display can be opened; otherwise false with a one-line reason
// ("DISPLAY is not set", "cannot open display \":7\"").
bool platform_window_display_check(std::string* reason);

// Attaches to the display connection of the calling thread's current OpenGL context (the
// window library's own) and to the drawable of that context, which is the window. From here
// on every close-button message and Pause/Break key event read from that connection, by
// anyone, is kept for the sink instead of reaching the window library; those already queued
// are taken out too. Every other key event of the window is seen as well and stays queued
// for the library; the characters of those the library does not report reach the sink as
// PLATFORM_WINDOW_TYPED, so the display must take from the library's keyboard callbacks
// only the characters it reports (Control or Alt held). Call it right after the window is
// created, before anything else reads the connection. Window thread only. False when there
// is no current context.
bool platform_window_events_attach(PlatformWindowEventSink sink);

// Hands the kept events to the sink, oldest first, and removes raw-motion events from the
// connection's queue. Selects raw motion on the root window once the pointer has been over
// the window. Window thread only.
void platform_window_events_deliver();

// Waits until the connection has an event, an event is kept for the sink, or timeout_ms
// have passed (0: do not wait). Flushes requests first. Window thread only.
void platform_window_events_wait(int32_t timeout_ms);
