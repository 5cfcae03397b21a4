// The screen without a window: a text terminal, or a pipe. Start-up prepares the one it
// chose before the run-time's threads start (the hooks it needs are read by them), then
// hands it the main thread for good, as it would the window.
#pragma once

// A text terminal on standard input and output: the display page's cells drawn with cursor
// addressing and colours at the main loop's frame opportunities, keys from raw input, error
// boxes drawn in the terminal; the terminal given back as it was on every way out.
void terminal_prepare();
[[noreturn]] void terminal_run();

// Standard input's bytes are the keys (a new line is Enter; the end of input is the close
// action); standard output receives the text the program shows, line by line: each row that
// scrolls off the top of the page on display, and at the end the screen's rows down to the
// last one that is not blank.
void pipe_prepare();
[[noreturn]] void pipe_run();
