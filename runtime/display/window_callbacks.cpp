// The window's callbacks on the main thread: the 8 ms frame timer, the keyboard, mouse and
// reshape callbacks, and the hook for what freeglut does not report (close button,
// Pause/Break, raw mouse motion). None of them blocks.
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/mouse_queue.h"
#include "runtime/display/renderer.h"
#include "runtime/input/keyboard.h"
#include "runtime/protocol/idle.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/code_page.h"
#include "runtime/util/shared_word.h"

#include <GL/freeglut.h>

int32_t WindowWidth = 640;
int32_t WindowHeight = 400;
int32_t FrameTimerDueMs = 0;

namespace {

void key_forward(int32_t code, bool down) {
  if (down) {
    key_down(code);
  } else {
    key_up(code);
  }
}

// Special keys of the window library and the run-time's key codes for them.
struct SpecialKey {
  int special;
  int32_t code;
};
constexpr SpecialKey SPECIAL_KEYS[] = {
    {GLUT_KEY_F1, key_function(1)},   {GLUT_KEY_F2, key_function(2)},
    {GLUT_KEY_F3, key_function(3)},   {GLUT_KEY_F4, key_function(4)},
    {GLUT_KEY_F5, key_function(5)},   {GLUT_KEY_F6, key_function(6)},
    {GLUT_KEY_F7, key_function(7)},   {GLUT_KEY_F8, key_function(8)},
    {GLUT_KEY_F9, key_function(9)},   {GLUT_KEY_F10, key_function(10)},
    {GLUT_KEY_F11, key_function(11)}, {GLUT_KEY_F12, key_function(12)},
    {GLUT_KEY_LEFT, KEY_LEFT},        {GLUT_KEY_UP, KEY_UP},
    {GLUT_KEY_RIGHT, KEY_RIGHT},      {GLUT_KEY_DOWN, KEY_DOWN},
    {GLUT_KEY_PAGE_UP, KEY_PAGE_UP},  {GLUT_KEY_PAGE_DOWN, KEY_PAGE_DOWN},
    {GLUT_KEY_HOME, KEY_HOME},        {GLUT_KEY_END, KEY_END},
    {GLUT_KEY_INSERT, KEY_INSERT},
    {GLUT_KEY_SHIFT_L, KEY_LEFT_SHIFT}, {GLUT_KEY_SHIFT_R, KEY_RIGHT_SHIFT},
    {GLUT_KEY_CTRL_L, KEY_LEFT_CTRL},   {GLUT_KEY_CTRL_R, KEY_RIGHT_CTRL},
    {GLUT_KEY_ALT_L, KEY_LEFT_ALT},     {GLUT_KEY_ALT_R, KEY_RIGHT_ALT},
};

}  // namespace

// A character from the window library (a Latin-1 byte), with its modifiers as the library
// reports them; -1 for a character the screen's code page cannot show, not even without its
// accent.
int32_t char_key_code(int32_t c, int32_t modifiers) {
  int32_t code = cp437_from_unicode(static_cast<char32_t>(c));
  if (code == CP437_NONE) return -1;
  return key_code_of_typed(code, (modifiers & GLUT_ACTIVE_CTRL) != 0,
                           (modifiers & GLUT_ACTIVE_SHIFT) != 0);
}

// A character typed into the window in Unicode, with no Control applied; -1 as above.
int32_t typed_key_code(char32_t c) {
  int32_t code = cp437_from_unicode(c);
  if (code == CP437_NONE) return -1;
  return key_code_of_typed(code, false, false);
}

void typed_key_event(char32_t c, bool down) {
  if (int32_t code = typed_key_code(c); code >= 0) key_forward(code, down);
}

void control_character_event(int32_t c, int32_t modifiers, bool down) {
  if (int32_t code = char_key_code(c, modifiers); code >= 0) key_forward(code, down);
}

// 0 for a special key the run-time does not know.
int32_t special_key_code(int32_t special) {
  for (const SpecialKey& k : SPECIAL_KEYS)
    if (k.special == special) return k.code;
  return 0;
}

namespace {

void char_key_event(unsigned char c, bool down) {
  control_character_event(c, glutGetModifiers(), down);
}

}  // namespace

void special_key_event(int special, bool down) {
  if (int32_t code = special_key_code(special)) key_forward(code, down);
}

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

void on_key(unsigned char c, int, int) { char_key_event(c, true); }
void on_key_up(unsigned char c, int, int) { char_key_event(c, false); }
void on_special(int special, int, int) { special_key_event(special, true); }
void on_special_up(int special, int, int) { special_key_event(special, false); }
void on_mouse_button(int button, int state, int x, int y) {
  if (state != GLUT_DOWN && state != GLUT_UP) return;
  mouse_button_change(mouse_button_number(button), state == GLUT_DOWN, x, y);
}
void on_mouse_motion(int x, int y) { mouse_move(x, y); }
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

int32_t window_event_hook(int32_t kind, int32_t a, int32_t b) {
  switch (kind) {
    case 1:
      // The window stays; main_loop sees the request and starts the shutdown, unless the
      // program has taken over exit requests.
      fetch_or_release(ExitRequest, 1);
      main_loop_wake();  // asleep while the program waits for a key
      return 0;
    case 2:
      if (a != KEY_PAUSE && a != KEY_BREAK) return -1;
      key_forward(a, b >= 1);
      return 0;
    case 3:
      mouse_raw_move(a, b);
      return 0;
    default:
      return -1;
  }
}
