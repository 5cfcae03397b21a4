// The window's callbacks on the main thread: the 8 ms frame timer, the keyboard, mouse and
// reshape callbacks, and the hook for what freeglut does not report (close button,
// Pause/Break, raw mouse motion). None of them blocks.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/frame/frame.h"
#include "runtime/util/shared_word.h"

#include <GL/freeglut.h>

int32_t WindowWidth = 640;
int32_t WindowHeight = 400;
int32_t FrameTimerDueMs = 0;

namespace {

// Placeholder: Pause (100019) and Break (100318) go to key_down / key_up once the keyboard
// queue exists; until then they are dropped here.
void hook_key_forward(int32_t /*code*/, bool /*down*/) {}

// Placeholder: raw movement is appended to the MouseQueue (an entry with the movement, then
// one without) once the queue exists; until then it is dropped here.
void hook_raw_motion_forward(int32_t /*dx*/, int32_t /*dy*/) {}

}  // namespace

// Asks for a repaint only when there is something new, so an idle window costs a timer
// wake-up and two comparisons every 8 ms, not a redraw.
void frame_timer(int) {
  if (display_has_news()) glutPostRedisplay();
  glutTimerFunc(8, frame_timer, 0);
  FrameTimerDueMs = glutGet(GLUT_ELAPSED_TIME) + 8;
}

// Keys, special keys and the mouse are translated once the keyboard queue and the
// MouseQueue exist; until then the window ignores them.
void on_key(unsigned char, int, int) {}
void on_key_up(unsigned char, int, int) {}
void on_special(int, int, int) {}
void on_special_up(int, int, int) {}
void on_mouse_button(int, int, int, int) {}
void on_mouse_motion(int, int) {}
void on_mouse_wheel(int, int, int, int) {}

void on_reshape(int width, int height) {
  WindowWidth = width;
  WindowHeight = height;
  RedrawRequest = 1;
}

int32_t window_event_hook(int32_t kind, int32_t a, int32_t b) {
  switch (kind) {
    case 1:
      // The window stays; main_loop sees the request and starts the shutdown, unless the
      // program has taken over exit requests.
      fetch_or_release(ExitRequest, 1);
      return 0;
    case 2:
      if (a != 100019 && a != 100318) return -1;
      hook_key_forward(a, b >= 1);
      return 0;
    case 3:
      hook_raw_motion_forward(a, b);
      return 0;
    default:
      return -1;
  }
}
