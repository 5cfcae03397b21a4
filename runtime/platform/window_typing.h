// The character a key of the window types, in Unicode, for the keys the window library
// reports wrongly or not at all (it hands over Latin-1 bytes and drops every other letter,
// and composes nothing). Window thread only, outside the wire hooks: these calls may use
// the connection.
#pragma once

#include <X11/Xlib.h>

// Opens the X input method and a context on the window; without one, characters come from
// the key map alone (no dead keys, no Compose).
void window_typing_open(Display* connection, ::Window window);

// The character a key press or release of the window types, or 0 when the window library
// reports it itself or it types nothing. The library reports a character key through its
// keyboard callbacks exactly when Control or Alt (Mod1) is held and the key has a Latin-1
// character; every other character key is ours. A release answers what its press typed.
char32_t window_typing_character(XKeyEvent* event);
