// The statements of the key traps and the key definitions: ON KEY(n) GOSUB, KEY(n) ON, OFF
// and STOP, and KEY n, text$ (a soft key's text, or a user-defined key's shift flags and
// scan code). They change the KeyTrapTable records, which key_down reads on the producers'
// threads, so every change of a record's fields happens under the keyboard lock.
// Program thread only.
#pragma once

#include <cstdint>

struct BasicString;

// The longest soft-key text; a longer text is cut to it.
constexpr int32_t SOFT_KEY_TEXT_MAX = 15;

enum : uint8_t { KEY_TRAP_OFF = 0, KEY_TRAP_ON = 1, KEY_TRAP_STOP = 2 };

// ON KEY(key) GOSUB: the record's handler (a number the compiled program gives, 1 and up).
// Its state stays as KEY(key) last set it. Keys outside 1 to 31 are error 5.
void key_trap_handler_set(int32_t key, int32_t handler);
// KEY(key) ON, OFF, STOP. ON delivers an occurrence remembered while stopped at the next
// statement boundary; OFF forgets it.
void key_trap_switch(int32_t key, uint8_t state);
// KEY key, text: 1-10, 30, 31 set the soft-key text of F1-F10, F11, F12 (an empty text
// removes it); 15-25 define a user key from a two-character text, the shift flags and then
// the scan code. Anything else is error 5.
void key_define(int32_t key, const BasicString* text);
// RUN and CLEAR: every key trap off, without a handler and with nothing remembered. The key
// definitions stay.
void key_traps_reset();
// INPUT$(count) from the keyboard: waits for `count` characters without echo. An extended
// key gives two, character 0 and its scan code; when only one place is left the scan code
// is the first character of the next INPUT$. Counts outside 1 to 32767 are error 5.
BasicString* key_input_chars(int32_t count);
