// Keyboard internals shared by the files of this folder and its tests: the translation
// table, the side-effect-free decisions (translation, traps' shift match, the full-screen
// cycle), the held-key and suppress lists, the rings, and the functions that expect the
// keyboard lock to be held already.
#pragma once

#include "runtime/input/keyboard.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

// ---- Key translation table ---------------------------------------------------------------
// Variants of a row: what the key gives with no modifier, Shift, Ctrl, Alt, and for the
// keypad digits Num Lock and Num Lock with Shift (5 and 6 hold nothing).
enum : int32_t {
  VARIANT_NORMAL = 0,
  VARIANT_SHIFT = 1,
  VARIANT_CTRL = 2,
  VARIANT_ALT = 3,
  VARIANT_NUM_LOCK = 4,
  VARIANT_NUM_LOCK_SHIFT = 7,
  VARIANT_COUNT = 8
};

// One key. A value of 0 gives nothing; a value with a high byte gives character 0 with that
// byte as the scan byte; any other value is a character with the row's make code.
struct KeyTranslationRow {
  uint8_t make_code;  // 0: the row has no entry
  uint16_t values[VARIANT_COUNT];
};

// Rows 0..255 characters, 256 + NN the code 0xNN00, 512 + k keypad key k (0..9 the digits,
// 10 full stop, 11 slash, 12 star, 13 minus, 14 plus, 15 Enter).
constexpr int32_t KEY_ROWS = 528;
constexpr int32_t KEY_ROW_EXTENDED = 256;
constexpr int32_t KEY_ROW_KEYPAD = 512;
extern const std::array<KeyTranslationRow, KEY_ROWS> KeyTranslationTable;

// ---- Pure decisions ------------------------------------------------------------------------
// The modifiers and locks held at the moment of a key, as bits in the layout of a trap's
// shift flags and of key_modifier_mask.
using KeyModifiers = uint32_t;
constexpr KeyModifiers MOD_SHIFT = 0x03;
constexpr KeyModifiers MOD_CTRL = 0x04;
constexpr KeyModifiers MOD_ALT = 0x08;
constexpr KeyModifiers MOD_NUM_LOCK = 0x20;
constexpr KeyModifiers MOD_CAPS_LOCK = 0x40;

// True for every code of the key-code space that a producer may send (0 included); false for
// the two state codes, which only the keyboard itself holds.
bool key_code_known(int32_t code);
// The translation-table row of a code, or -1 (codes above 0xFFFF that are not keypad keys).
int32_t key_row(int32_t code);
// A key event: the code the key types (keypad keys translated) and flags 1 for those.
struct KeyEvent {
  int32_t code;
  int32_t flags;
};
KeyEvent key_event_of(int32_t code);
// The make code a press sends to port 0x60, or 0 for none.
uint8_t key_make_code(int32_t code);
// The key's own modifier bits in the trap shift-flag layout (3 Shift, 4 Ctrl, 8 Alt,
// 0x20 Num Lock, 0x40 Caps Lock).
int32_t key_modifier_mask(int32_t code);
// Enhanced-keyboard keys (the separate cursor block, keypad slash and Enter, right Ctrl/Alt).
bool key_extended(int32_t code);
// The keypad key that types the same as a character or extended code, or 0.
int32_t key_keypad_alias(int32_t code);
// A user-defined trap key's shift flags against the keys held now.
bool key_trap_shift_match(uint8_t flags, int32_t key_mask, bool extended, KeyModifiers held);

// What a press puts into the scan codes and the BIOS buffer.
struct KeyTranslation {
  uint8_t make_code;  // pushed to the scan codes unless 0
  bool queued;        // a pair goes into the BIOS buffer
  uint8_t character;
  uint8_t scan;
};
KeyTranslation key_translate(int32_t code, KeyModifiers held);
// The break code a release sends to port 0x60, or 0 for none.
uint8_t key_break_code(int32_t code);

// One step of the Alt+Enter cycle: windowed, stretched, stretched smooth, aspect-kept,
// aspect-kept smooth, windowed. `mode` is the mode to go to; the request word gets it when it
// differs from the mode in force, else any pending request is withdrawn (-1).
struct FullScreenStep {
  int32_t mode;
  int32_t smooth;
  int32_t request;
};
FullScreenStep full_screen_cycle(int32_t request, int32_t mode_in_force, int32_t smooth);

// The three flag bytes computed from a list of held codes.
struct BiosKeyFlags {
  uint8_t flags, flags_left, flags_right;
};
BiosKeyFlags bios_flags_of(const int32_t* codes, int32_t count);

// ---- State (all under KeyboardLock unless said otherwise) -------------------------------
// Serialises the producers and the queue rewrites (see THREADING in keyboard.h).
extern std::mutex KeyboardLock;

// Codes held, in the order they went down, no duplicates. Only codes of the key-code space
// and the two state codes ever get in (about 320 distinct values), so a fixed array never
// fills; an add to a full list is ignored all the same.
constexpr int32_t HELD_KEY_CAPACITY = 512;
struct HeldKeys {
  int32_t codes[HELD_KEY_CAPACITY];
  int32_t count;
};
extern HeldKeys HeldKeyList;

// Keys whose next release is swallowed (they fired a trap or typed a soft key). 0 = free.
constexpr int32_t KEY_UP_SUPPRESS_SLOTS = 256;
struct SuppressedKeyUps {
  int32_t codes[KEY_UP_SUPPRESS_SLOTS];
  int32_t last_used;  // -1 when no slot was ever used
};
extern SuppressedKeyUps KeyUpSuppressList;

// 1 while key_down types the characters of a soft-key text.
extern int32_t SoftKeyTyping;

// Key events with press and release. Entries and indexes are atomic because the program
// thread reads while a producer writes (see THREADING in keyboard.h).
constexpr int32_t KEY_EVENT_SLOTS = 8192;
struct KeyEventSlot {
  std::atomic<int32_t> code;
  std::atomic<int32_t> flags;
};
struct KeyEvents {
  KeyEventSlot slots[KEY_EVENT_SLOTS];
  // Writer: producers (under the lock), keyboard_clear. Reader: key_event_take.
  std::atomic<int32_t> write;
  // Writers: key_event_take (program thread) and a producer dropping the oldest event, both
  // by compare_exchange; keyboard_clear and start-up under the lock.
  std::atomic<int32_t> read;
};
extern KeyEvents KeyEventRing;

// Scan codes as port 0x60 delivers them. Byte 0 is the oldest; with count 0 it still holds
// the last code delivered. Touched only under the lock.
constexpr int32_t SCAN_CODE_SLOTS = 256;
struct ScanCodes {
  uint8_t bytes[SCAN_CODE_SLOTS];
  int32_t count;
};
extern ScanCodes ScanCodeQueue;

// ---- Operations that expect the keyboard lock held ---------------------------------------
void key_down_locked(int32_t code);
void key_up_locked(int32_t code);
bool held_key_find(int32_t code);
void held_key_add_locked(int32_t code);
void held_key_remove_locked(int32_t code);
KeyModifiers key_modifiers_held();
void bios_flags_update_locked();
// Enters a code once; a full list does not record it.
void key_up_suppress_add(int32_t code);
// Clears the code's slot; false when it was not there.
bool key_up_suppress_take(int32_t code);
void key_event_push(int32_t code, int32_t flags);
void scan_code_push(uint8_t code);
// Queues a pair into the BIOS buffer; a full buffer drops it.
void key_queue_put(uint8_t character, uint8_t scan);

// ---- Program-thread side of the BIOS buffer (no lock) ---------------------------------------
// Takes the oldest pair, error pending or not; false when the buffer is empty.
bool key_queue_take(KeyPair* pair);

// Start-up's seeding from a given desktop key state (keyboard_startup reads the desktop's).
struct PlatformKeyState;
void keyboard_seed(const PlatformKeyState& state);

// Empties every list, ring and queue, sets port 0x60 to 0x81, the buffer offsets to 0x1E and
// the flag bytes from the (empty) held list. For start-up and tests; no other thread may run.
void keyboard_reset();
