// The emulated PC keyboard: key codes, the keys held down, the BIOS keyboard buffer and flag
// bytes inside DosMemory, the key-event ring, the scan codes of port 0x60, the keys that act
// on the run-time itself (Break, Pause, Alt+Enter), ON KEY traps, soft keys and INKEY$.
#pragma once

#include "runtime/util/pc_memory.h"  // the flag bytes and the keyboard buffer

#include <atomic>
#include <cstdint>

struct BasicString;

// THREADING: producers are the window thread (key callbacks, Pause and Break from the window
// hook), MainLoopThread (Caps Lock, Num Lock and Scroll Lock kept in line with the desktop)
// and start-up before either exists. They may call at the same moment, so key_down, key_up,
// held_key_add, held_key_remove, bios_flags_update and key_is_down all run under one lock
// (the keyboard lock); so do scan_code_read and keyboard_clear, which rewrite a queue the
// producers also write. The program thread's INKEY$ and key_event_take take no lock:
//   KeyQueue (in DosMemory): the producer writes the slot's two bytes, then store_release of
//     the tail byte; the consumer load_acquires the tail, reads the slot, then store_release
//     of the head byte, which the producer load_acquires before it reuses a slot.
//   KeyEventRing: the same with the write and read indexes; the producer's drop of the oldest
//     event moves the read index by compare_exchange, and so does the consumer's take, so an
//     event is either taken or dropped, never both.
// The flag bytes 0x417/0x418/0x496 are stored with release order; readers load_acquire.
// The keyboard lock is one of the run-time's two locks, on purpose: a key press changes
// several things together (the held keys, the three flag bytes computed from them, the
// queue tail, a trap's count), which no single shared word can carry, and it has two
// producers. Holding it is cheap: key presses come at typing speed, the work under it is
// short and never waits, and the program thread's hot readers above take no lock at all.

// ---- Key codes ---------------------------------------------------------------------------
// 1..255: a character as typed (Shift and Caps Lock already applied by the producer).
// 0xNN00: a key without a character, NN its PC scan code.
constexpr int32_t KEY_F1 = 0x3B00;  // F1..F10: 0x3B00..0x4400
constexpr int32_t KEY_F10 = 0x4400;
constexpr int32_t KEY_F11 = 0x8500;
constexpr int32_t KEY_F12 = 0x8600;
// Function key n, 1 to 12.
constexpr int32_t key_function(int32_t n) {
  return n <= 10 ? KEY_F1 + (n - 1) * 0x100 : KEY_F11 + (n - 11) * 0x100;
}
constexpr int32_t KEY_HOME = 0x4700;
constexpr int32_t KEY_UP = 0x4800;
constexpr int32_t KEY_PAGE_UP = 0x4900;
constexpr int32_t KEY_LEFT = 0x4B00;
constexpr int32_t KEY_CENTRE = 0x4C00;  // keypad 5 without Num Lock
constexpr int32_t KEY_RIGHT = 0x4D00;
constexpr int32_t KEY_END = 0x4F00;
constexpr int32_t KEY_DOWN = 0x5000;
constexpr int32_t KEY_PAGE_DOWN = 0x5100;
constexpr int32_t KEY_INSERT = 0x5200;
constexpr int32_t KEY_DELETE = 0x5300;
// Keys without a character, from 100000.
constexpr int32_t KEY_PAUSE = 100019;
constexpr int32_t KEY_PAD_0 = 100256;  // keypad 0..9 with Num Lock on: 100256..100265
constexpr int32_t KEY_PAD_9 = 100265;
constexpr int32_t KEY_PAD_POINT = 100266;
constexpr int32_t KEY_PAD_SLASH = 100267;
constexpr int32_t KEY_PAD_STAR = 100268;
constexpr int32_t KEY_PAD_MINUS = 100269;
constexpr int32_t KEY_PAD_PLUS = 100270;
constexpr int32_t KEY_PAD_ENTER = 100271;
constexpr int32_t KEY_BREAK_WITH_CTRL = 100296;  // acts as Break while a Ctrl is held
constexpr int32_t KEY_NUM_LOCK = 100300;         // held exactly while the lock is on
constexpr int32_t KEY_CAPS_LOCK = 100301;        // held exactly while the lock is on
constexpr int32_t KEY_SCROLL_LOCK = 100302;      // the key itself
constexpr int32_t KEY_RIGHT_SHIFT = 100303;
constexpr int32_t KEY_LEFT_SHIFT = 100304;
constexpr int32_t KEY_RIGHT_CTRL = 100305;
constexpr int32_t KEY_LEFT_CTRL = 100306;
constexpr int32_t KEY_RIGHT_ALT = 100307;
constexpr int32_t KEY_LEFT_ALT = 100308;
constexpr int32_t KEY_SYSREQ = 100317;
constexpr int32_t KEY_BREAK = 100318;
// Keypad with Num Lock off: Insert, End, Down, PgDn, Left, centre, Right, Home, Up, PgUp,
// Delete (the keys 0..9 and full stop).
constexpr int32_t KEY_PAD_OFF_INSERT = 200000;
constexpr int32_t KEY_PAD_OFF_DELETE = 200010;
// State codes, held in the list but never sent as key events.
constexpr int32_t KEY_STATE_SCROLL_LOCK = 200011;  // Scroll Lock mode on
constexpr int32_t KEY_STATE_INSERT = 200012;       // Insert mode on
constexpr int32_t KEY_ZERO = 200013;               // what key_down and key_up make of code 0

// ---- Producers (window thread, MainLoopThread, start-up) ---------------------------------
// A key was pressed (or auto-repeated) / released. Codes outside the key-code space
// (negative, above 200013, 0xNN00 for a key that does not exist, the two state codes) are
// ignored.
void key_down(int32_t code);
void key_up(int32_t code);
// Changes the held-key list without any event (the Scroll Lock mode code 200011).
void held_key_add(int32_t code);
void held_key_remove(int32_t code);
// Recomputes the flag bytes 0x417, 0x418 and 0x496 from the keys held.
void bios_flags_update();
// Brings the Scroll, Caps and Num Lock states to the desktop's, comparing and changing them
// under one hold of the keyboard's lock.
void lock_keys_follow(bool scroll_lock_on, bool caps_lock_on, bool num_lock_on);

// ---- Any thread ---------------------------------------------------------------------------
// 1 if the code is held, or the keypad key that types the same character or extended code
// is (13 -> keypad Enter, 0x4800 -> keypad 8 without Num Lock, ...), else 0.
int32_t key_is_down(int32_t code);

// Keys waiting in the BIOS keyboard buffer (0 to 15). A feeder that must lose nothing (keys
// from a pipe) gives the next key only while there is room.
int32_t key_queue_count();

// 1 while the program waits for a key (INPUT, END's wait) and the buffer has none for it; 0
// once it takes one. Writer: the program thread (release). Reader: a feeder that must know
// when the program has used up every key it was given (acquire).
extern std::atomic<int32_t> ProgramAwaitsKey;

// Counts the keys put into the BIOS keyboard buffer, so that a wait for a key sleeps on it
// (key_arrival_wait) and wakes the moment one arrives. Writers: the key producers, after
// the key is in the buffer (sequentially consistent, then a wake only if KeyWaiters is not
// 0). Readers: the program's key waits (acquire).
extern std::atomic<int32_t> KeyArrivals;
// The threads sleeping on KeyArrivals, or about to. A waiter adds 1 before its sleep
// compares KeyArrivals and takes 1 away after it; a producer adds to KeyArrivals and then
// loads KeyWaiters, all sequentially consistent. So either the producer sees the waiter and
// wakes it, or the waiter's sleep sees the new count and does not begin: a key put while
// nobody waits costs no system call, and a waiting program still wakes at once.
extern std::atomic<int32_t> KeyWaiters;
// Sleeps while KeyArrivals still holds `arrivals` (read before the caller looked at the
// buffer), at most timeout_ms. Program thread. It says it sleeps (program_sleep_begin,
// idle.h), so that the main loop may sleep as well, and wakes the main loop after.
void key_arrival_wait(int32_t arrivals, int32_t timeout_ms);

// ---- Program thread -----------------------------------------------------------------------
// One key of the BIOS keyboard buffer: a character with the scan byte of its key, or, for a
// key without a character, character 0 and the key's scan byte.
struct KeyPair {
  uint8_t character;
  uint8_t scan;
};
// A key without a character (INKEY$ gives it as two characters). The pair (0, 0) of key
// code 0 is the character 0.
inline bool key_pair_extended(KeyPair key) { return key.character == 0 && key.scan != 0; }
// Takes the oldest key from the BIOS keyboard buffer, as INKEY$ does but without making a
// string of it; false when the buffer is empty or an error is pending. Never waits, never
// allocates.
bool key_take(KeyPair* key);
// Puts a key into the BIOS keyboard buffer as if typed (a full buffer drops it): CHAIN's
// hand-over gives back the keys the sending program had not taken. Any thread.
void key_pair_put(KeyPair key);
// INKEY$: a new temporary of 0, 1 or 2 characters taken from the BIOS keyboard buffer (two
// for an extended key: character 0, then its scan byte). Never waits.
BasicString* inkey();
// The oldest key event (a press as its code, a release as the negated code; keypad keys as
// the character or extended code they type), or 0 when there is none.
int32_t key_event_take();
// What a read of keyboard port 0x60 returns: the oldest scan code waiting, or the last one
// delivered when none is waiting (0x81 before any key).
int32_t scan_code_read();
// Empties a buffer: 1 the BIOS keyboard buffer, 2 the key-event ring, 3 the scan codes; all
// three when `buffer_given` is 0. A given number outside 1..3 raises error 5. Does nothing
// while an error is pending.
constexpr int32_t KEYBOARD_QUEUE = 1;
constexpr int32_t KEYBOARD_EVENTS = 2;
constexpr int32_t KEYBOARD_SCAN_CODES = 3;
void keyboard_clear(int32_t buffer, uint8_t buffer_given);

// ---- Start-up (main thread, before any worker thread exists) ------------------------------
// Port 0x60 reads 0x81 until the first key.
void scan_code_startup();
// After DosMemory is zeroed: seeds the lock and modifier keys from the desktop's state, sets
// the flag bytes, drops the key events the seeding made and empties the keyboard buffer.
void keyboard_startup();

// ---- Full-screen words (the Alt+Enter cycle) ---------------------------------------------
// Writers: the renderer on the window thread (serves a request: -1), the keyboard on the
// window thread (Alt+Enter). Reader: the renderer. -1 nothing requested, 0 leave full
// screen, 1 full screen stretched, 2 full screen keeping the aspect ratio.
extern std::atomic<int32_t> FullScreenRequest;
// Writer: the renderer (window thread). Readers: the renderer, the keyboard. 0 windowed,
// 1 or 2 as above.
extern std::atomic<int32_t> FullScreenMode;
// Writer: the keyboard (Alt+Enter). Reader: the renderer. 1 = linear filtering in full screen.
extern std::atomic<int32_t> FullScreenSmooth;
// ForceFullFrame, which Alt+Enter also sets, is the frame handshake's (screen/frame_handshake.h).
