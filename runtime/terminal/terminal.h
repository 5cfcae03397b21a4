// The screen without a window: a text terminal, or a pipe. Start-up prepares the one it
// chose before the run-time's threads start (the hooks it needs are read by them), then
// hands it the main thread for good, as it would the window.
#pragma once

#include "runtime/terminal/key_bytes.h"

#include <vector>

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

// CHAIN's hand-over of the keys the pipe's reader read ahead. Program thread: stops the
// reader for good (waiting out a read it is turning into keys) and gives the keys it had
// parsed but not yet typed, in order; the keys it typed are in the BIOS buffer. Without a
// pipe, nothing.
std::vector<TerminalKey> pipe_keys_stop();
// A CHAIN that could not go: the reader takes back the keys and goes on.
void pipe_keys_restart(const std::vector<TerminalKey>& keys);
// The receiving side. Start-up, before the threads, when a hand-over is announced: the
// reader waits before it reads anything. CHAIN reception then gives the keys handed over,
// which the reader types before anything of its own input.
void pipe_keys_await();
void pipe_keys_receive(const std::vector<TerminalKey>& keys);
