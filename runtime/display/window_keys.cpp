// The window's keys in the run-time's terms: the platform names each key and gives the
// character it types without Control; here, once, that becomes a key code for the keyboard,
// which applies Shift, Ctrl and Alt itself from the modifier keys it holds.
#include "runtime/display/display_internal.h"
#include "runtime/input/keyboard.h"
#include "runtime/util/code_page.h"

namespace {

// The key code of each named key; 0 for the keys decided elsewhere (characters, the keypad's
// digits and point, which Num Lock decides, and the keys that act on the window itself).
constexpr int32_t named_code(PlatformKey key) {
  switch (key) {
    case PLATFORM_KEY_F1: return key_function(1);
    case PLATFORM_KEY_F2: return key_function(2);
    case PLATFORM_KEY_F3: return key_function(3);
    case PLATFORM_KEY_F4: return key_function(4);
    case PLATFORM_KEY_F5: return key_function(5);
    case PLATFORM_KEY_F6: return key_function(6);
    case PLATFORM_KEY_F7: return key_function(7);
    case PLATFORM_KEY_F8: return key_function(8);
    case PLATFORM_KEY_F9: return key_function(9);
    case PLATFORM_KEY_F10: return key_function(10);
    case PLATFORM_KEY_F11: return key_function(11);
    case PLATFORM_KEY_F12: return key_function(12);
    case PLATFORM_KEY_LEFT: return KEY_LEFT;
    case PLATFORM_KEY_UP: return KEY_UP;
    case PLATFORM_KEY_RIGHT: return KEY_RIGHT;
    case PLATFORM_KEY_DOWN: return KEY_DOWN;
    case PLATFORM_KEY_HOME: return KEY_HOME;
    case PLATFORM_KEY_END: return KEY_END;
    case PLATFORM_KEY_PAGE_UP: return KEY_PAGE_UP;
    case PLATFORM_KEY_PAGE_DOWN: return KEY_PAGE_DOWN;
    case PLATFORM_KEY_INSERT: return KEY_INSERT;
    case PLATFORM_KEY_DELETE: return KEY_DELETE;
    case PLATFORM_KEY_PAD_SLASH: return KEY_PAD_SLASH;
    case PLATFORM_KEY_PAD_STAR: return KEY_PAD_STAR;
    case PLATFORM_KEY_PAD_MINUS: return KEY_PAD_MINUS;
    case PLATFORM_KEY_PAD_PLUS: return KEY_PAD_PLUS;
    case PLATFORM_KEY_PAD_ENTER: return KEY_PAD_ENTER;
    case PLATFORM_KEY_TAB: return 9;
    case PLATFORM_KEY_ENTER: return 13;
    case PLATFORM_KEY_ESCAPE: return 27;
    case PLATFORM_KEY_BACKSPACE: return 8;
    case PLATFORM_KEY_PAUSE: return KEY_PAUSE;
    case PLATFORM_KEY_BREAK: return KEY_BREAK;
    case PLATFORM_KEY_LEFT_SHIFT: return KEY_LEFT_SHIFT;
    case PLATFORM_KEY_RIGHT_SHIFT: return KEY_RIGHT_SHIFT;
    case PLATFORM_KEY_LEFT_CONTROL: return KEY_LEFT_CTRL;
    case PLATFORM_KEY_RIGHT_CONTROL: return KEY_RIGHT_CTRL;
    case PLATFORM_KEY_LEFT_ALT: return KEY_LEFT_ALT;
    case PLATFORM_KEY_RIGHT_ALT: return KEY_RIGHT_ALT;
    default: return 0;
  }
}

bool keypad_digit_or_point(PlatformKey key) {
  return key >= PLATFORM_KEY_PAD_0 && key <= PLATFORM_KEY_PAD_POINT;
}

}  // namespace

int32_t character_key_code(char32_t c) {
  int32_t code = cp437_from_unicode(c);
  if (code == CP437_NONE) return -1;
  return code == 127 ? KEY_DELETE : code;  // what a Delete key that types 127 means
}

int32_t window_key_code(const PlatformKeyPress& press) {
  if (press.key == PLATFORM_KEY_CHARACTER) return character_key_code(press.character);
  if (keypad_digit_or_point(press.key)) {
    // The digits and the point with Num Lock on; their cursor keys with it off (Shift with
    // Num Lock on is the keyboard's to apply, as on the PC).
    int32_t k = press.key - PLATFORM_KEY_PAD_0;
    return (press.modifiers & PLATFORM_MODIFIER_NUM_LOCK) ? KEY_PAD_0 + k : KEY_PAD_OFF_INSERT + k;
  }
  int32_t code = named_code(press.key);
  return code != 0 ? code : -1;
}

// Keys that act on the window rather than reach the program: Shift+Insert pastes the
// clipboard, Print Screen saves the picture. Both their presses and releases stay here.
bool window_own_key(const PlatformKeyPress& press) {
  constexpr uint32_t CONTROL_OR_ALT = PLATFORM_MODIFIER_CONTROL | PLATFORM_MODIFIER_ALT;
  if (press.key == PLATFORM_KEY_INSERT && (press.modifiers & PLATFORM_MODIFIER_SHIFT) != 0 &&
      (press.modifiers & CONTROL_OR_ALT) == 0) {
    if (press.down) platform_selection_paste(PLATFORM_SELECTION_CLIPBOARD);
    return true;
  }
  if (press.key == PLATFORM_KEY_PRINT_SCREEN) {
    if (press.down) window_picture_save();
    return true;
  }
  return false;
}

void window_key(const PlatformKeyPress& press) {
  if (window_own_key(press)) return;
  int32_t code = window_key_code(press);
  if (code < 0) return;
  if (press.down) {
    key_down(code);
  } else {
    key_up(code);
  }
}
