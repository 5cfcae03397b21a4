// The display: the main-loop thread that paces the run-time and produces frames, and the
// window on the main thread that presents them and reports keys, mouse and the close button.
#pragma once

#include <atomic>
#include <cstdint>

// ---- Words the frame producer shares with the statements --------------------------------
// 1 = frames are produced automatically; 0 = automatic display off; -1 = one frame asked.
// Writers: program thread (display statements, INPUT: 1, 0, -1); produce_frame (-1 -> 0).
// Readers: main_loop, the statements that hold frame production.
extern std::atomic<int32_t> AutoDisplay;
// Handshake: 0 -> 1 (a statement asks produce_frame to stand still), 1 -> 2 (produce_frame
// acknowledges), 2 -> 0 (the statement releases). Nothing is produced while it is not 0.
// Writers: program thread (0 -> 1, 2 -> 0), MainLoopThread (1 -> 2).
extern std::atomic<int32_t> FrameHold;
// 1 when the last published frame may serve as the base of the next. Writers: the frame
// producer (1 after publishing), statements that rebuild or switch the displayed page (0).
extern std::atomic<int32_t> PreviousFrameValid;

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
