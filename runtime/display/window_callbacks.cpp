// The window's callbacks on the main thread: the 8 ms frame timer, the mouse and reshape
// callbacks. The keys, the close button and raw mouse motion come from the platform
// (window.cpp). None of them blocks.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/mouse_queue.h"
#include "runtime/display/renderer.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <GL/freeglut.h>

int32_t WindowWidth = 640;
int32_t WindowHeight = 400;
int32_t FrameTimerDueMs = 0;

// Asks for a repaint only when there is something new. Every 8 ms while there is; once
// nothing is new the timer slows down, since whatever brings news wakes the window itself (a
// published frame, a drawing command, an event of the window), and an idle window then
// costs a wake-up every 64 ms instead of 125 a second.
void frame_timer(int) {
  const bool news = display_has_news();
  if (news) glutPostRedisplay();
  const int period = news ? FRAME_TIMER_MS : FRAME_TIMER_IDLE_MS;
  glutTimerFunc(unsigned(period), frame_timer, 0);
  FrameTimerDueMs = glutGet(GLUT_ELAPSED_TIME) + period;
}

void on_mouse_button(int button, int state, int x, int y) {
  if (state != GLUT_DOWN && state != GLUT_UP) return;
  cell_selection_button(button == GLUT_LEFT_BUTTON, state == GLUT_DOWN, x, y);
  if (button == GLUT_MIDDLE_BUTTON && state == GLUT_DOWN)
    platform_selection_paste(PLATFORM_SELECTION_PRIMARY);
  mouse_button_change(mouse_button_number(button), state == GLUT_DOWN, x, y);
}
void on_mouse_motion(int x, int y) {
  cell_selection_motion(x, y);
  mouse_move(x, y);
}
void on_mouse_wheel(int, int direction, int x, int y) { mouse_wheel_step(direction, x, y); }

// The window manager has answered: the renderer may ask for the next change, and the
// two-dimensional set-up must be made again for the new size. The resize functions learn of
// it through the pending word, stored last (see display.h).
void on_reshape(int width, int height) {
  store_relaxed(ResizeEventWidth, width);
  store_relaxed(ResizeEventHeight, height);
  store_release(ResizeEventPending, -1);
  PreviousWindowWidth = WindowWidth;
  PreviousWindowHeight = WindowHeight;
  WindowWidth = width;
  WindowHeight = height;
  ReshapePending = 0;
  RedrawRequest = 1;
  gl_set_mode(0);
}
