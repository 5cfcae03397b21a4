// The display: the main-loop thread that paces the run-time and produces frames, and the
// window on the main thread that presents them and reports keys, mouse and the close button.
#pragma once

#include <cstdint>

// Thread function of MainLoopThread; leaves only into the shutdown sequence.
void main_loop();

// Creates the window (640 x 400, RGBA, double buffer, depth, title "Untitled") and runs the
// window event loop on the calling (main) thread for good. Exit code 1 when the display
// mode is impossible; a clear message and a non-zero exit code when there is no display.
[[noreturn]] void window_run(int argc, char** argv);

// Window-procedure events the window library does not report through its callbacks.
// kind 1: close button; 2: Pause/Break key (a = code, b >= 1 press); 3: raw mouse motion.
// Returns 0 when handled, -1 otherwise.
int32_t window_event_hook(int32_t kind, int32_t a, int32_t b);
