// The key-code space and every decision about a key that needs no state: which codes exist,
// a key's row, event code, make and break codes, modifier bits and keypad alias, what a press
// puts into the BIOS buffer (Shift, Ctrl and Alt applied, the one place Ctrl is applied), the trap shift-flag match, the flag bytes of a set of held keys and
// the Alt+Enter full-screen cycle. Nothing here touches a global but the table.
#include "runtime/input/keyboard_internal.h"

namespace {

// What the keypad keys with Num Lock on type: digits 0..9, then . / * - + Enter.
constexpr int32_t KeypadCharacters[16] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', '.', '/', '*', '-', '+', 13};
// What the keypad keys 0..9 and full stop are with Num Lock off.
constexpr int32_t KeypadExtended[11] = {KEY_INSERT, KEY_END,   KEY_DOWN, KEY_PAGE_DOWN,
                                        KEY_LEFT,   KEY_CENTRE, KEY_RIGHT, KEY_HOME,
                                        KEY_UP,     KEY_PAGE_UP, KEY_DELETE};

bool keypad_on(int32_t code) { return code >= KEY_PAD_0 && code <= KEY_PAD_ENTER; }
bool keypad_off(int32_t code) { return code >= KEY_PAD_OFF_INSERT && code <= KEY_PAD_OFF_DELETE; }

// Modifier and lock keys have fixed make codes instead of rows.
uint8_t lock_make_code(int32_t code) {
  switch (code) {
    case KEY_LEFT_SHIFT: return 0x2A;
    case KEY_RIGHT_SHIFT: return 0x36;
    case KEY_LEFT_CTRL:
    case KEY_RIGHT_CTRL: return 0x1D;
    case KEY_LEFT_ALT:
    case KEY_RIGHT_ALT: return 0x38;
    case KEY_NUM_LOCK: return 0x45;
    case KEY_CAPS_LOCK: return 0x3A;
    case KEY_SCROLL_LOCK: return 0x46;
    default: return 0;
  }
}

// Fills the pair from a row's value: 0 nothing, a high byte (0, high byte), else the
// character with the row's make code.
void translation_from_value(KeyTranslation& t, const KeyTranslationRow& row, int32_t variant) {
  uint16_t v = row.values[variant];
  if (v == 0) return;
  t.queued = true;
  if (v > 0xFF) {
    t.character = 0;
    t.scan = static_cast<uint8_t>(v >> 8);
  } else {
    t.character = static_cast<uint8_t>(v);
    t.scan = row.make_code;
  }
}

}  // namespace

bool key_code_known(int32_t code) {
  if (code >= 0 && code <= 255) return true;
  if (code >= 256 && code <= 0xFFFF) {
    if ((code & 0xFF) != 0) return false;
    return code == KEY_CENTRE || KeyTranslationTable[KEY_ROW_EXTENDED + (code >> 8)].make_code != 0;
  }
  if (keypad_on(code) || keypad_off(code) || lock_make_code(code) != 0) return true;
  return code == KEY_PAUSE || code == KEY_BREAK_WITH_CTRL || code == KEY_SYSREQ ||
         code == KEY_BREAK || code == KEY_ZERO;
}

int32_t key_row(int32_t code) {
  if (code >= 0 && code <= 255) return code;
  if (code == KEY_ZERO) return 0;
  if (keypad_on(code)) return KEY_ROW_KEYPAD + (code - KEY_PAD_0);
  if (keypad_off(code)) return KEY_ROW_KEYPAD + (code - KEY_PAD_OFF_INSERT);
  if (code > 255 && code <= 0xFFFF) return KEY_ROW_EXTENDED + (code >> 8);
  return -1;
}

KeyEvent key_event_of(int32_t code) {
  if (keypad_on(code)) return {KeypadCharacters[code - KEY_PAD_0], 1};
  if (keypad_off(code)) return {KeypadExtended[code - KEY_PAD_OFF_INSERT], 1};
  return {code, 0};
}

uint8_t key_make_code(int32_t code) {
  int32_t row = key_row(code);
  if (row >= 0) {
    const KeyTranslationRow& r = KeyTranslationTable[row];
    return r.values[VARIANT_NORMAL] != 0 ? r.make_code : 0;
  }
  return lock_make_code(code);
}

uint8_t key_break_code(int32_t code) {
  uint8_t make = key_make_code(code);
  return make != 0 ? static_cast<uint8_t>(make + 0x80) : 0;
}

int32_t key_modifier_mask(int32_t code) {
  switch (code) {
    case KEY_LEFT_SHIFT:
    case KEY_RIGHT_SHIFT: return 0x03;
    case KEY_LEFT_CTRL:
    case KEY_RIGHT_CTRL: return 0x04;
    case KEY_LEFT_ALT:
    case KEY_RIGHT_ALT: return 0x08;
    case KEY_NUM_LOCK: return 0x20;
    case KEY_CAPS_LOCK: return 0x40;
    default: return 0;
  }
}

bool key_extended(int32_t code) {
  switch (code) {
    case KEY_LEFT: case KEY_UP: case KEY_RIGHT: case KEY_DOWN:
    case KEY_PAD_SLASH: case KEY_PAD_ENTER:
    case KEY_INSERT: case KEY_HOME: case KEY_PAGE_UP:
    case KEY_DELETE: case KEY_END: case KEY_PAGE_DOWN:
    case KEY_RIGHT_CTRL: case KEY_RIGHT_ALT: return true;
    default: return false;
  }
}

int32_t key_keypad_alias(int32_t code) {
  switch (code) {
    case 13: return KEY_PAD_ENTER;
    case '*': return KEY_PAD_STAR;
    case '+': return KEY_PAD_PLUS;
    case '-': return KEY_PAD_MINUS;
    case '.': return KEY_PAD_POINT;
    case '/': return KEY_PAD_SLASH;
    default: break;
  }
  if (code >= '0' && code <= '9') return KEY_PAD_0 + (code - '0');
  for (int32_t k = 0; k <= KEY_PAD_OFF_DELETE - KEY_PAD_OFF_INSERT; ++k)
    if (KeypadExtended[k] == code) return KEY_PAD_OFF_INSERT + k;
  return 0;
}

bool key_trap_shift_match(uint8_t flags, int32_t key_mask, bool extended, KeyModifiers held) {
  // A modifier that the key itself is does not take part; every other one must be held
  // exactly when the trap asks for it.
  for (KeyModifiers m : {MOD_SHIFT, MOD_CTRL, MOD_ALT})
    if (!(key_mask & m) && ((flags & m) != 0) != ((held & m) != 0)) return false;
  // The locks are only required, never forbidden.
  for (KeyModifiers m : {MOD_NUM_LOCK, MOD_CAPS_LOCK})
    if (!(key_mask & m) && (flags & m) && !(held & m)) return false;
  return ((flags & 0x80) != 0) == extended;
}

KeyTranslation key_translate(int32_t code, KeyModifiers held) {
  KeyTranslation t{};
  if (code < 0) return t;
  if (code <= 255 || code == KEY_ZERO) {
    uint8_t character = code == KEY_ZERO ? 0 : static_cast<uint8_t>(code);
    const KeyTranslationRow& r = KeyTranslationTable[character];
    if (r.make_code == 0) {  // a character without a key of its own goes in unchanged
      t.queued = true;
      t.character = character;
      return t;
    }
    t.make_code = r.make_code;
    int32_t variant = VARIANT_NORMAL;
    if (held & MOD_SHIFT) variant = VARIANT_SHIFT;
    if (held & MOD_CTRL) variant = VARIANT_CTRL;
    if (held & MOD_ALT) variant = VARIANT_ALT;
    translation_from_value(t, r, variant);
    return t;
  }
  int32_t row = key_row(code);
  if (row >= 0) {
    const KeyTranslationRow& r = KeyTranslationTable[row];
    if (r.values[VARIANT_NORMAL] == 0) {  // an extended code without a row goes in as it is
      t.queued = true;
      t.scan = static_cast<uint8_t>(keypad_on(code) || keypad_off(code) ? row - KEY_ROW_KEYPAD
                                                                        : code >> 8);
      return t;
    }
    t.make_code = r.make_code;
    bool digit_with_num_lock = code >= KEY_PAD_0 && code <= KEY_PAD_POINT;
    int32_t variant = VARIANT_NORMAL;
    if (held & MOD_SHIFT) variant = VARIANT_SHIFT;
    if (digit_with_num_lock) variant = (held & MOD_SHIFT) ? VARIANT_NUM_LOCK_SHIFT : VARIANT_NUM_LOCK;
    if (held & MOD_CTRL) variant = VARIANT_CTRL;
    if (held & MOD_ALT) variant = VARIANT_ALT;
    translation_from_value(t, r, variant);
    return t;
  }
  t.make_code = lock_make_code(code);
  return t;
}

FullScreenStep full_screen_cycle(int32_t request, int32_t mode_in_force, int32_t smooth) {
  int32_t m = request != -1 ? request : mode_in_force;
  int32_t s = smooth;
  if (m == 2 && s == 1) {
    m = 0;
  } else if (s == 0 && m != 0) {
    s = 1;
  } else {
    m = m + 1;
    s = 0;
  }
  // Back at the mode in force, a request still waiting would take the window elsewhere.
  return {m, s, m != mode_in_force ? m : -1};
}

BiosKeyFlags bios_flags_of(const int32_t* codes, int32_t count) {
  BiosKeyFlags f{0, 0, 0x10};  // bit 4 of 0x496: an enhanced keyboard is present
  for (int32_t i = 0; i < count; ++i) {
    switch (codes[i]) {
      case KEY_RIGHT_SHIFT: f.flags |= 0x01; break;
      case KEY_LEFT_SHIFT: f.flags |= 0x02; break;
      case KEY_LEFT_CTRL: f.flags |= 0x04; f.flags_left |= 0x01; break;
      case KEY_RIGHT_CTRL: f.flags |= 0x04; f.flags_right |= 0x01; break;
      case KEY_LEFT_ALT: f.flags |= 0x08; f.flags_left |= 0x02; break;
      case KEY_RIGHT_ALT: f.flags |= 0x08; f.flags_right |= 0x02; break;
      case KEY_STATE_SCROLL_LOCK: f.flags |= 0x10; break;
      case KEY_NUM_LOCK: f.flags |= 0x20; break;
      case KEY_CAPS_LOCK: f.flags |= 0x40; break;
      case KEY_STATE_INSERT: f.flags |= 0x80; break;
      case KEY_SYSREQ: f.flags_left |= 0x04; break;
      case KEY_PAUSE: f.flags_left |= 0x08; break;
      case KEY_SCROLL_LOCK: f.flags_left |= 0x10; break;
      case KEY_INSERT: f.flags_left |= 0x80; break;
      default: break;
    }
  }
  return f;
}
