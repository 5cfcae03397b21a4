// What only the display's own files share: the window callbacks that start-up registers and
// the presentation state they keep. Everything here lives on the window (main) thread.
#pragma once

#include "runtime/platform/window_events.h"

#include <cstdint>

// ---- Window thread state -------------------------------------------------------------------
// Client size from the last reshape.
extern int32_t WindowWidth;
extern int32_t WindowHeight;
// Set by the reshape callback: draw even though no new frame exists.
extern int32_t RedrawRequest;
// LatestFrameOrder as read at the end of the last drawing pass.
extern int64_t PresentedFrameOrder;
// glutGet(GLUT_ELAPSED_TIME) at which the frame timer is next due; the event loop sleeps
// until then when nothing else arrives.
extern int32_t FrameTimerDueMs;
constexpr int32_t FRAME_TIMER_MS = 8;
constexpr int32_t FRAME_TIMER_IDLE_MS = 64;

// ---- Callbacks, registered once by window start-up in this order ---------------------------
void display_callback();
void frame_timer(int value);
// The platform's events of the window (the sink platform_window_events_attach is given):
// the close button, keys, raw mouse motion, a part of the window to draw again.
void window_platform_event(const PlatformWindowEvent& event);
// The key code of a key the platform reports for the window (Num Lock decides the keypad's
// digits and point); -1 for a key that has none (Print Screen, a character the screen's code
// page cannot show, not even without its accent). window_key passes it on as a press or a
// release.
int32_t window_key_code(const PlatformKeyPress& press);
void window_key(const PlatformKeyPress& press);
// The key code of a typed character in Unicode; -1 as above.
int32_t character_key_code(char32_t c);
void on_mouse_button(int button, int state, int x, int y);
void on_mouse_motion(int x, int y);  // with and without buttons held
void on_reshape(int width, int height);
void on_mouse_wheel(int wheel, int direction, int x, int y);

// True when the window has something new to show: a newer frame or a redraw request.
bool display_has_news();
