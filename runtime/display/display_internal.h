// What only the display's own files share: the window callbacks that start-up registers and
// the presentation state they keep. Everything here lives on the window (main) thread.
#pragma once

#include "runtime/platform/window_events.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// ---- Copy and paste, Print Screen (window thread unless said otherwise) -------------------
// A rectangle of cells, inclusive, 0-based.
struct CellRect {
  int32_t left, top, right, bottom;
};
CellRect cell_rect_of(int32_t column_a, int32_t row_a, int32_t column_b, int32_t row_b);
// The text of a rectangle of a text page's cells (character, attribute pairs, `columns` to a
// row): UTF-8, each row without its trailing blanks, rows joined by new lines.
std::string cell_rect_text(const uint8_t* cells, int32_t columns, CellRect r);
// The left button's drag selects cells (the highlight follows the pointer); its release
// asks the frame producer for their text, which the next window turn offers as the X
// selections. Other buttons are not the selection's.
void cell_selection_button(bool left, bool down, int32_t x, int32_t y);
void cell_selection_motion(int32_t x, int32_t y);
// Inverts the selected cells over the picture just drawn, while the button is held.
void cell_selection_draw();
void cell_selection_window_turn();
// MainLoopThread, in each frame pass while the page may be read: the page's size in cells
// for the window thread, and the text of a copy asked for.
struct ImageRecord;
void cell_selection_page_serve(const ImageRecord* page);

// The key codes a pasted text types (UTF-8 in).
std::vector<int32_t> paste_key_codes(const char* utf8, size_t length);
// Queues a paste's keys; paste_queue_drain types as many as the BIOS buffer has room for and
// says whether any are left, so the event loop comes back soon.
void paste_queue_add(const char* utf8, size_t length);
bool paste_queue_drain();

// Print Screen: the window's picture as "<program>-YYYY-MM-DD-HHMMSS.png" in the working
// directory ("-2", "-3", ... before ".png" when that name is taken), saved by the next
// drawing pass. A picture that cannot be written is not made (no message: the key has no
// one to answer).
void window_picture_save();
// Called by each drawing pass once the picture is drawn, before it is shown: saves a
// picture asked for, then draws the selection's highlight over it.
void window_picture_drawn();
void window_program_name_set(const char* name);
std::string window_picture_name(const std::string& program, int32_t days, int32_t ms,
                                int32_t attempt);

// True when the window has something new to show: a newer frame or a redraw request.
bool display_has_news();
