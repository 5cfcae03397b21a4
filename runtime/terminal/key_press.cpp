// Keys read from a terminal or a pipe, handed to the keyboard as presses and releases (a
// modifier held around its key), or, for the close key, as the request to end the program.
#include "runtime/terminal/key_press.h"

#include "runtime/display/display.h"
#include "runtime/protocol/protocol.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"

#include <deque>

void terminal_key_press(TerminalKey key) {
  if (key.code == TERMINAL_KEY_CLOSE) {
    exit_request_close();
    return;
  }
  if (key.modifier != 0) key_down(key.modifier);
  key_down(key.code);
  key_up(key.code);
  if (key.modifier != 0) key_up(key.modifier);
}

void terminal_key_keep(TerminalKey key, void* deque) {
  static_cast<std::deque<TerminalKey>*>(deque)->push_back(key);
}

void terminal_reader_idle() {
  for (;;) platform_sleep_ms(1000);
}
