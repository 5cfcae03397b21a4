// What the window's mouse reports append to the mouse queue: button changes, wheel steps,
// pointer motion and the device's relative movement. Window thread only.
#include "runtime/display/mouse_queue.h"

#include <algorithm>

namespace {

// Positions outside the window (a drag past its edge) and large movements are kept at the
// nearest value an entry can hold rather than wrapped round to the other side.
int16_t entry_coordinate(int32_t value) {
  return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

MouseEntry entry_at(int32_t x, int32_t y, int32_t buttons) {
  return {entry_coordinate(x), entry_coordinate(y), buttons, 0, 0};
}

}  // namespace

int32_t mouse_button_number(int32_t window_button) {
  switch (window_button) {
    case 1: return 2;
    case 2: return 3;
    case 4: return 4;
    case 5: return 5;
    default: return 1;  // 0, the left button, and any the run-time does not know
  }
}

void mouse_button_change(int32_t number, bool down, int32_t x, int32_t y) {
  if (number < 1 || number > 5) return;
  int32_t bit = 1 << (number - 1);
  int32_t buttons = mouse_queue_newest().buttons;
  buttons = down ? (buttons | bit) : (buttons & ~bit);
  mouse_queue_append(entry_at(x, y, buttons));
}

void mouse_wheel_step(int32_t direction, int32_t x, int32_t y) {
  if (direction == 0) return;
  int32_t number = direction > 0 ? 4 : 5;
  mouse_button_change(number, true, x, y);
  mouse_button_change(number, false, x, y);
}

void mouse_move(int32_t x, int32_t y) {
  MouseEntry e = entry_at(x, y, mouse_queue_newest().buttons);
  mouse_queue_append(e);
  mouse_queue_append(e);
}

void mouse_raw_move(int32_t movement_x, int32_t movement_y) {
  MouseEntry e = mouse_queue_newest();
  e.movement_x = entry_coordinate(movement_x);
  e.movement_y = entry_coordinate(movement_y);
  mouse_queue_append(e);
  e.movement_x = e.movement_y = 0;
  mouse_queue_append(e);
}
