// What only the display's own files share: the window callbacks that start-up registers and
// the presentation state they keep. Everything here lives on the window (main) thread.
#pragma once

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
// The run-time key code of a character the window library reports (a Latin-1 byte), given
// its modifier bits (GLUT_ACTIVE_*), and of a special key (0 when the run-time does not know
// it). A character goes through the screen's code page: -1 when it has none.
int32_t char_key_code(int32_t c, int32_t modifiers);
int32_t special_key_code(int32_t special);
// The key code of a Unicode character the platform saw typed into the window; -1 when the
// code page has no character for it. typed_key_event passes it on as a press or release.
int32_t typed_key_code(char32_t c);
void typed_key_event(char32_t c, bool down);
// The keys the platform reports in place of the window library, in the same terms: a
// character with the library's modifier bits (GLUT_ACTIVE_*), a special key.
void control_character_event(int32_t c, int32_t modifiers, bool down);
void special_key_event(int special, bool down);
void on_key(unsigned char c, int x, int y);
void on_key_up(unsigned char c, int x, int y);
void on_special(int key, int x, int y);
void on_special_up(int key, int x, int y);
void on_mouse_button(int button, int state, int x, int y);
void on_mouse_motion(int x, int y);  // with and without buttons held
void on_reshape(int width, int height);
void on_mouse_wheel(int wheel, int direction, int x, int y);

// True when the window has something new to show: a newer frame or a redraw request.
bool display_has_news();
