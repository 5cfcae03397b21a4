// Keys from a byte stream (a terminal in raw mode, or a pipe): UTF-8 characters in the
// screen's code page, control characters, and the escape sequences terminals send for the
// keys without a character, in the xterm and VT220 forms. A sequence the run-time does not
// know is dropped whole, never typed in part. Between the marks of a bracketed paste
// (ESC [ 200 ~ ... ESC [ 201 ~) every byte is text: characters, a line break as Enter, a tab
// as Tab; no escape sequence and no control character (not even Control+C) acts as a key.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t TERMINAL_KEY_CLOSE = -1;  // Control+C: what the window's close button does

// One key: a run-time key code (key_down/key_up), pressed while `modifier` (0, or the
// KEY_LEFT_SHIFT, KEY_LEFT_CTRL or KEY_LEFT_ALT code) is held; or TERMINAL_KEY_CLOSE.
struct TerminalKey {
  int32_t code;
  int32_t modifier;
};

using TerminalKeySink = void (*)(TerminalKey key, void* context);

// The bytes of a key that has not ended yet, and whether the last byte was a carriage
// return (a line feed right after it is the same Enter).
struct KeyBytes {
  uint8_t pending[32];
  int32_t count = 0;
  bool after_return = false;
  bool in_paste = false;  // between the marks of a bracketed paste
};

// Turns bytes into keys, oldest first; a key whose bytes have not all come stays pending.
void key_bytes_feed(KeyBytes& state, const uint8_t* bytes, size_t count, TerminalKeySink sink,
                    void* context);

// Nothing more is coming for now (a short wait passed, or the input ended): a lone Escape is
// the Escape key, Escape with '[' or 'O' alone is Alt with that character, and an unfinished
// sequence or character is dropped. In a paste the start of its end mark is kept.
void key_bytes_settle(KeyBytes& state, TerminalKeySink sink, void* context);

inline bool key_bytes_pending(const KeyBytes& state) { return state.count > 0; }
