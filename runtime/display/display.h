// The display: the main-loop thread that paces the run-time and produces frames, and the
// window on the main thread that presents them and reports keys, mouse and the close button.
#pragma once

#include <atomic>
#include <cstdint>

struct ImageRecord;

// THREADING: MainLoopThread runs main_loop and normally produce_frame; the program thread
// writes the pages produce_frame reads and drives MainLoopPause, ChildProcessWait and the
// frame handshake (AutoDisplay, FrameHold, PreviousFrameValid: screen/frame_handshake.h);
// the window thread reads finished frames. Hand-overs go only through those words and the
// ones below, polled with zero-length or 1 ms sleeps: a request is stored with release
// order and its acknowledgement is read with acquire order.

// ---- Frame production -----------------------------------------------------------------------
// Writer: produce_frame (taking a slot). Readers: produce_frame, the renderer (stamps).
extern std::atomic<int64_t> NextFrameOrder;
// Order of the newest frame produce_frame finished, published or discarded.
// Writer: produce_frame. Reader: the renderer (window thread), which repaints when it grows.
extern std::atomic<int64_t> LatestFrameOrder;
// Frame opportunities so far (every second pass of main_loop); bit 3 is the blink phase.
// Writer: main_loop. Readers: the text renderer, any thread.
extern std::atomic<int32_t> FrameCounter;
// 1 a statement asks main_loop to park; 2 parked (also set on the way to shutdown).
// Writers: statements (program thread) 0 -> 1 and 2 -> 0; main_loop 1 -> 2.
extern std::atomic<int32_t> MainLoopPause;
// 1 SHELL waits for a child process; -1 main_loop has shown the last frame before it; 0 none.
// Writers: SHELL (program thread) 0 -> 1, any -> 0; main_loop 1 -> -1. Reader: main_loop.
extern std::atomic<int32_t> ChildProcessWait;
// Set to 1 at the end of every produce_frame call. Writer: produce_frame. Readers: any.
extern std::atomic<int32_t> FramePassDone;
// The emulated vertical retrace for port 0x3DA. Writer: main_loop sets 1 after its 15 ms
// sleep; the port read (program thread) clears VerticalRetracePending; main_loop clears
// InVerticalRetrace after the frame step.
extern std::atomic<int32_t> VerticalRetracePending;
extern std::atomic<int32_t> InVerticalRetrace;

// ---- Window ---------------------------------------------------------------------------------
// 1 when the OpenGL context supports "GL_EXT_framebuffer_object".
// Writer: window start-up (main thread), once, before the event loop runs.
// Readers: the renderer (window thread), hardware-image statements (program thread).
extern std::atomic<int32_t> FramebufferObjectsAvailable;

// The last reshape of the window, for the resize functions. Writer: on_reshape (window
// thread): width and height, then ResizeEventPending = -1 with release. Reader: the program
// thread, which clears ResizeEventPending (-1 -> 0 by compare-and-swap) and only then reads
// width and height. A reshape that lands in between may pair its width with the height
// before it, but it sets the pending word again, so the next look gets the settled pair;
// that is why width and height need no order of their own (relaxed).
// NOT BUILT: the resize functions; nothing reads these yet.
extern std::atomic<int32_t> ResizeEventPending;
extern std::atomic<int32_t> ResizeEventWidth;
extern std::atomic<int32_t> ResizeEventHeight;

// MainLoopThread's loop. Returns when the program must end (a close request, or an exit
// request the program does not trap), with MainLoopPause at 2; the thread's body
// (main_loop_thread, in the frame) then runs the shutdown sequence.
void main_loop();

// Start-up steps of the display, in the order start-up calls them (before any worker
// thread exists): the renderer's state cache, the frame ring (its slots, the frame orders
// and the producer's copies of its last frame), the hardware-image lists, and the mouse
// queue's first entry.
void renderer_state_reset();
void frame_ring_reset();
void display_lists_create();
void mouse_queue_reset();

// Turns the display page into a frame when it has changed and automatic display is on or a
// frame is requested (MainLoopThread only: main_loop calls it at every frame opportunity).
// Acknowledges FrameHold, ends a one-frame request (AutoDisplay -1 -> 0) with the pass that
// drew for it, and sets FramePassDone on every call.
void produce_frame();

// The screen the display page is shown on when there is no window (a text terminal, a
// pipe): produce_frame calls it with the page on display in place of making a frame, on
// MainLoopThread, inside the frame handshake (the page cannot be rebuilt meanwhile). Null
// (the window's frames) unless start-up sets it before the threads.
extern void (*FramePresenter)(ImageRecord* page);

// produce_frame's own work between the handshakes: a frame of the page in a slot of the
// ring, published when the page changed, else discarded. A presenter calls it for what it
// cannot show from the page's cells alone (a graphics page), then takes the frame from the
// ring as the window's renderer would.
void frame_from_page(ImageRecord* page);

// ---- The main loop's sleep while the program sleeps (idle_pace.cpp) ------------------------
// A frame opportunity comes every other pass of the main loop, about every 33 ms.
constexpr int32_t FRAME_PERIOD_MS = 33;
constexpr int32_t DISPLAY_STILL_FOR_EVER = -1;
// How long the picture stays the same while nobody writes the page: `ms` until its next
// change (DISPLAY_STILL_FOR_EVER: none comes by itself), and, when that change is a flip of
// the blink phase, the frame opportunities before the one that shows it (`flip_frames`,
// else -1): the main loop counts them into FrameCounter, so the blink keeps its pace.
struct DisplayStill {
  int32_t ms;
  int32_t flip_frames;
};
// `cursor_drawn`: the frames draw the text cursor (the window's do; a terminal shows its own).
// `frame_counter`: FrameCounter after the last frame opportunity. Main-loop thread, while
// the program sleeps (idle.h).
DisplayStill display_still(const ImageRecord* page, bool cursor_drawn, int32_t frame_counter,
                           int64_t now_ms);
// The frame opportunities from now (`frame_counter` = FrameCounter, the count the next one
// shows) before the first that shows another blink phase than the last one did: 0 to 8.
int32_t blink_flip_frames(int32_t frame_counter);

// Creates the window (640 x 400, RGBA, double buffer, depth, title "Untitled") and runs the
// window event loop on the calling (main) thread for good. Exit code 1 when the display
// mode is impossible; a clear message and a non-zero exit code when there is no display.
[[noreturn]] void window_run(int argc, char** argv);

