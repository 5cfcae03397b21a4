// What a key of the window means: the character it types (through the X input method, so
// that letters beyond Latin-1, dead keys and Compose work), the Latin-1 byte it gives with
// Control or Alt held, or the key itself when it has no character. Window thread only,
// outside the wire hooks: these calls may use the connection.
#pragma once

#include <cstdint>

#include <X11/Xlib.h>

// Opens the X input method and a context on the window; without one, characters come from
// the key map alone (no dead keys, no Compose).
void window_typing_open(Display* connection, ::Window window);

struct WindowKey {
  int32_t kind;  // PLATFORM_WINDOW_TYPED, _CONTROL_CHARACTER, _SPECIAL_KEY; 0: means nothing
  int32_t a;     // as the kind says (window_events.h)
};

// A key press or release of the window, in the order X delivered them. A release means what
// its key's press meant, so that a key let go after its modifiers is released as it was
// pressed.
WindowKey window_typing_key(XKeyEvent* event);
