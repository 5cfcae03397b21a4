// The terminal's modes: raw input and the alternate screen while the program runs, and the
// terminal given back exactly as it was on every way out.
#pragma once

// Saves the terminal's settings, switches to raw input and the alternate screen with the
// cursor hidden. False when standard input is not a terminal whose settings can be read.
bool tty_modes_take();

// Gives the terminal back: its saved settings, the main screen, a visible cursor of the
// terminal's own shape, default colours. Async-signal-safe (tcsetattr and write only); runs
// on platform_exit and on a crash, as often as it is called.
void tty_modes_give_back();
