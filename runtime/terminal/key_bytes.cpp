// Keys from a byte stream. Each call goes through the pending bytes plus the new ones and
// takes whole keys off the front; what is left is the start of a key still arriving.
#include "runtime/terminal/key_bytes.h"

#include "runtime/input/keyboard.h"
#include "runtime/util/code_page.h"

#include <cstring>

namespace {

constexpr uint8_t ESC = 0x1B;

// How many bytes make a key, or one of these when they do not yet.
constexpr int32_t NEED_MORE = 0;

struct Parse {
  int32_t length;  // bytes taken (NEED_MORE: none, the key has not ended)
  TerminalKey key; // code 0: the bytes are dropped
  int32_t paste = 0;  // PASTE_BEGINS, PASTE_ENDS: the bytes were a paste's mark
};

constexpr int32_t PASTE_BEGINS = 1;
constexpr int32_t PASTE_ENDS = -1;
constexpr uint8_t PASTE_END_MARK[] = {ESC, '[', '2', '0', '1', '~'};
constexpr int32_t PASTE_END_LENGTH = int32_t(sizeof PASTE_END_MARK);

// VT220 "ESC [ n ~" keys.
int32_t tilde_key(int32_t n) {
  switch (n) {
    case 1: case 7: return KEY_HOME;
    case 2: return KEY_INSERT;
    case 3: return KEY_DELETE;
    case 4: case 8: return KEY_END;
    case 5: return KEY_PAGE_UP;
    case 6: return KEY_PAGE_DOWN;
    case 11: case 12: case 13: case 14: case 15: return key_function(n - 10);
    case 17: case 18: case 19: case 20: case 21: return key_function(n - 11);
    case 23: return KEY_F11;
    case 24: return KEY_F12;
    default: return 0;
  }
}

// The letter that ends "ESC [ ... x" or "ESC O x".
int32_t letter_key(uint8_t c) {
  switch (c) {
    case 'A': return KEY_UP;
    case 'B': return KEY_DOWN;
    case 'C': return KEY_RIGHT;
    case 'D': return KEY_LEFT;
    case 'H': return KEY_HOME;
    case 'F': return KEY_END;
    case 'P': return key_function(1);
    case 'Q': return key_function(2);
    case 'R': return key_function(3);
    case 'S': return key_function(4);
    default: return 0;
  }
}

// The modifier an xterm parameter names (2 Shift, 3 Alt, 5 Control; combinations keep
// Control, then Alt, then Shift: the run-time holds one).
int32_t xterm_modifier(int32_t m) {
  if (m < 2) return 0;
  const int32_t bits = m - 1;
  if (bits & 4) return KEY_LEFT_CTRL;
  if (bits & 2) return KEY_LEFT_ALT;
  if (bits & 1) return KEY_LEFT_SHIFT;
  return 0;
}

// "ESC [" and what follows, from index 2.
Parse csi_parse(const uint8_t* b, int32_t n) {
  if (n < 3) return {NEED_MORE, {}};
  if (b[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A..E
    if (n < 4) return {NEED_MORE, {}};
    return {4, {b[3] >= 'A' && b[3] <= 'E' ? key_function(b[3] - 'A' + 1) : 0, 0}};
  }
  int32_t params[4] = {0, 0, 0, 0};
  int32_t count = 0;
  bool odd = false;  // a private marker or an intermediate byte: nothing the keys send
  for (int32_t i = 2; i < n; ++i) {
    const uint8_t c = b[i];
    if (c >= '0' && c <= '9') {
      if (count == 0) count = 1;
      if (count <= 4 && params[count - 1] < 10000) params[count - 1] = params[count - 1] * 10 + (c - '0');
    } else if (c == ';') {
      count = (count == 0 ? 1 : count) + 1;
    } else if (c >= 0x20 && c <= 0x3F) {
      odd = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      const int32_t modifier = count >= 2 && count <= 4 ? xterm_modifier(params[1]) : 0;
      int32_t code = 0;
      if (c == '~' && count <= 1 && !odd && (params[0] == 200 || params[0] == 201))
        return {i + 1, {0, 0}, params[0] == 200 ? PASTE_BEGINS : PASTE_ENDS};
      if (c == '~') code = tilde_key(params[0]);
      else if (c == 'Z') return {i + 1, {odd ? 0 : 9, odd ? 0 : KEY_LEFT_SHIFT}};  // Shift+Tab
      else code = letter_key(c);
      return {i + 1, {odd ? 0 : code, modifier}};
    } else {
      return {i, {0, 0}};  // not a sequence after all: drop what came before this byte
    }
  }
  return {NEED_MORE, {}};
}

// One UTF-8 character from b[0]; bytes that make none are dropped.
Parse utf8_parse(const uint8_t* b, int32_t n) {
  char32_t c = 0;
  const int32_t length = utf8_decode(b, n, &c);
  if (length == 0) return {NEED_MORE, {}};
  if (length < 0) return {-length, {0, 0}};
  const int32_t code = cp437_from_unicode(c);
  return {length, {code == CP437_NONE || code < 32 ? 0 : code, 0}};
}

// A control character or a printable ASCII one.
TerminalKey byte_key(uint8_t c) {
  switch (c) {
    case 3: return {TERMINAL_KEY_CLOSE, 0};
    case 8: case 0x7F: return {8, 0};  // terminals send DEL for Backspace
    case 9: return {9, 0};
    case 10: case 13: return {13, 0};
    case ESC: return {27, 0};
    default: break;
  }
  if (c >= 1 && c <= 26) return {'a' + c - 1, KEY_LEFT_CTRL};
  if (c >= 0x20 && c < 0x7F) return {c, 0};
  return {0, 0};
}

// Whether b[0..n) could still become the paste's end mark (n up to its length).
bool paste_end_prefix(const uint8_t* b, int32_t n) {
  for (int32_t i = 0; i < n && i < PASTE_END_LENGTH; ++i)
    if (b[i] != PASTE_END_MARK[i]) return false;
  return true;
}

// Inside a paste: text up to the end mark.
Parse paste_parse(const uint8_t* b, int32_t n) {
  if (b[0] == ESC) {
    if (!paste_end_prefix(b, n)) return {1, {0, 0}};  // an escape of the text itself: dropped
    if (n < PASTE_END_LENGTH) return {NEED_MORE, {}};
    return {PASTE_END_LENGTH, {0, 0}, PASTE_ENDS};
  }
  if (b[0] >= 0x80) return utf8_parse(b, n);
  if (b[0] == 10 || b[0] == 13) return {1, {13, 0}};
  if (b[0] == 9) return {1, {9, 0}};
  return {1, {b[0] >= 0x20 && b[0] < 0x7F ? b[0] : 0, 0}};
}

// The key at the front of b[0..n).
Parse key_parse(const uint8_t* b, int32_t n) {
  if (b[0] >= 0x80) return utf8_parse(b, n);
  if (b[0] != ESC) return {1, byte_key(b[0])};
  if (n < 2) return {NEED_MORE, {}};
  if (b[1] == '[') return csi_parse(b, n);
  if (b[1] == 'O') {
    if (n < 3) return {NEED_MORE, {}};
    if (b[2] == 'M') return {3, {13, 0}};  // the keypad's Enter
    return {3, {letter_key(b[2]), 0}};
  }
  if (b[1] == ESC) return {1, {27, 0}};  // the first is a lone Escape
  // Alt with a character: ESC and the character's own key.
  Parse inner = key_parse(b + 1, n - 1);
  if (inner.length == NEED_MORE) return inner;
  if (inner.key.code > 0 && inner.key.modifier == 0) inner.key.modifier = KEY_LEFT_ALT;
  return {inner.length + 1, inner.key};
}

void deliver(KeyBytes& state, TerminalKey key, uint8_t first, TerminalKeySink sink, void* context) {
  const bool line_feed_after_return = state.after_return && first == 10;
  state.after_return = first == 13;
  if (line_feed_after_return || key.code == 0) return;
  sink(key, context);
}

}  // namespace

void key_bytes_feed(KeyBytes& state, const uint8_t* bytes, size_t count, TerminalKeySink sink,
                    void* context) {
  for (size_t at = 0; at < count;) {
    // Room for the next byte: a key never needs the whole buffer, so one that would is junk.
    if (state.count == int32_t(sizeof state.pending)) state.count = 0;
    state.pending[state.count++] = bytes[at++];
    while (state.count > 0) {
      Parse p = state.in_paste ? paste_parse(state.pending, state.count)
                               : key_parse(state.pending, state.count);
      if (p.length == NEED_MORE) break;
      if (p.paste != 0) state.in_paste = p.paste == PASTE_BEGINS;
      const uint8_t first = state.pending[0];
      state.count -= p.length;
      std::memmove(state.pending, state.pending + p.length, size_t(state.count));
      deliver(state, p.key, first, sink, context);
    }
  }
}

void key_bytes_settle(KeyBytes& state, TerminalKeySink sink, void* context) {
  if (state.count == 0) return;
  const uint8_t* b = state.pending;
  if (state.in_paste) {
    // The rest of the end mark may be on its way; anything else cannot become text.
    if (!paste_end_prefix(b, state.count)) state.count = 0;
    return;
  }
  if (b[0] == ESC && state.count == 1) {
    deliver(state, {27, 0}, ESC, sink, context);
  } else if (b[0] == ESC && state.count == 2 && (b[1] == '[' || b[1] == 'O')) {
    deliver(state, {b[1], KEY_LEFT_ALT}, ESC, sink, context);
  }
  state.count = 0;
}
