// What a key of the window means: which key it is in our own names, the character it types
// (through the X input method, so that letters beyond Latin-1, dead keys and Compose work;
// with Control or Alt held, through the key map with Control left out) and the modifiers in
// force. Window thread only, outside the wire hooks: these calls may use the connection.
#pragma once

#include "runtime/platform/window_keys.h"

#include <cstdint>

#include <X11/Xlib.h>

// Opens the X input method and a context on the window; without one, characters come from
// the key map alone (no dead keys, no Compose).
void window_typing_open(Display* connection, ::Window window);

// A key press or release of the window, in the order X delivered them; PLATFORM_KEY_NONE for
// a key that means nothing (yet: a dead key). A release means what its key's press meant, so
// that a key let go after its modifiers is released as it was pressed.
PlatformKeyPress window_typing_key(XKeyEvent* event);
