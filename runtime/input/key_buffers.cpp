// The three places a key press is delivered to: the BIOS keyboard buffer inside DosMemory,
// the key-event ring and the scan-code queue of port 0x60; their readers on the program
// thread, keyboard_clear, and the keyboard's part of start-up.
#include "runtime/errors/errors.h"
#include "runtime/input/keyboard_internal.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/idle.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"

#include <cstring>

KeyEvents KeyEventRing{};
ScanCodes ScanCodeQueue{{0x81}, 0};

std::atomic<int32_t> ProgramAwaitsKey{0};
std::atomic<int32_t> KeyArrivals{0};
std::atomic<int32_t> KeyWaiters{0};

namespace {

constexpr int32_t EVENT_MASK = KEY_EVENT_SLOTS - 1;
static_assert((KEY_EVENT_SLOTS & EVENT_MASK) == 0, "the event ring wraps by masking");

// The low bytes of the buffer's head and tail offsets (from 0x400). The program thread
// writes the head, producers write the tail; keyboard_clear and start-up write both while
// holding the lock (producers excluded) on the consumer's own thread.
std::atomic_ref<uint8_t> queue_head() { return std::atomic_ref<uint8_t>(DosMemory[KEY_QUEUE_HEAD]); }
std::atomic_ref<uint8_t> queue_tail() { return std::atomic_ref<uint8_t>(DosMemory[KEY_QUEUE_TAIL]); }

// The offset after `offset`. Offsets are bytes, so even one a program poked out of range
// keeps every slot access within 0x400..0x500.
uint8_t queue_next(uint8_t offset) {
  uint8_t next = static_cast<uint8_t>(offset + 2);
  return next == KEY_QUEUE_END ? KEY_QUEUE_FIRST : next;
}

void key_queue_empty() {
  store_release(queue_head(), KEY_QUEUE_FIRST);
  store_release(queue_tail(), KEY_QUEUE_FIRST);
}

void key_events_empty() {
  store_release(KeyEventRing.read, 0);
  store_release(KeyEventRing.write, 0);
}

}  // namespace

// ---- BIOS keyboard buffer -----------------------------------------------------------------
void key_queue_put(uint8_t character, uint8_t scan) {
  uint8_t tail = load_acquire(queue_tail());
  uint8_t next = queue_next(tail);
  if (next == load_acquire(queue_head())) return;  // full: the new key is dropped
  DosMemory[BIOS_DATA_AREA + tail] = character;
  DosMemory[BIOS_DATA_AREA + 1 + tail] = scan;
  store_release(queue_tail(), next);  // the slot is complete before the consumer can see it
  fetch_add_seq_cst(KeyArrivals, 1);
  if (load_seq_cst(KeyWaiters) != 0) platform_word_wake(KeyArrivals);
}

void key_arrival_wait(int32_t arrivals, int32_t timeout_ms) {
  fetch_add_seq_cst(KeyWaiters, 1);
  program_sleep_begin();
  platform_word_wait(KeyArrivals, arrivals, timeout_ms);
  program_sleep_end();
  fetch_sub_seq_cst(KeyWaiters, 1);
}

bool key_queue_take(KeyPair* pair) {
  uint8_t head = load_acquire(queue_head());
  if (head == load_acquire(queue_tail())) return false;
  pair->character = DosMemory[BIOS_DATA_AREA + head];
  pair->scan = DosMemory[BIOS_DATA_AREA + 1 + head];
  store_release(queue_head(), queue_next(head));  // the slot is read before it is given back
  return true;
}

// ---- Key events ------------------------------------------------------------------------------
void key_event_push(int32_t code, int32_t flags) {
  // Only producers move the write index, and they hold the lock: relaxed is enough here.
  int32_t write = load_relaxed(KeyEventRing.write);
  int32_t next = (write + 1) & EVENT_MASK;
  int32_t read = load_acquire(KeyEventRing.read);
  // Full: drop the oldest. If the program thread took it meanwhile there is room anyway.
  if (next == read) compare_exchange(KeyEventRing.read, read, (read + 1) & EVENT_MASK);
  store_relaxed(KeyEventRing.slots[write].code, code);
  store_relaxed(KeyEventRing.slots[write].flags, flags);
  store_release(KeyEventRing.write, next);
}

int32_t key_event_take() {
  for (;;) {
    int32_t read = load_acquire(KeyEventRing.read);
    if (read == load_acquire(KeyEventRing.write)) return 0;
    int32_t code = load_relaxed(KeyEventRing.slots[read].code);  // ordered by the write index
    // A producer that dropped this event meanwhile moved the index first; then the slot may
    // hold a newer event, and the next round reads the oldest one again.
    if (compare_exchange(KeyEventRing.read, read, (read + 1) & EVENT_MASK)) return code;
  }
}

// ---- Scan codes --------------------------------------------------------------------------------
void scan_code_push(uint8_t code) {
  ScanCodes& q = ScanCodeQueue;
  uint8_t last = q.count > 0 ? q.bytes[q.count - 1] : q.bytes[0];
  if (code == last) return;  // auto-repeat sends a make code once, a break code once
  if (q.count == SCAN_CODE_SLOTS) {
    std::memmove(q.bytes, q.bytes + 1, SCAN_CODE_SLOTS - 1);
    --q.count;
  }
  q.bytes[q.count++] = code;
}

int32_t scan_code_read() {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  ScanCodes& q = ScanCodeQueue;
  uint8_t code = q.bytes[0];
  if (q.count == 0) return code;
  if (q.count > 1) std::memmove(q.bytes, q.bytes + 1, static_cast<size_t>(q.count - 1));
  --q.count;
  return code;
}

// ---- Clearing ------------------------------------------------------------------------------------
void keyboard_clear(int32_t buffer, uint8_t buffer_given) {
  if (error_pending()) return;
  if (buffer_given && (buffer < KEYBOARD_QUEUE || buffer > KEYBOARD_SCAN_CODES)) {
    error_raise(5);
    return;
  }
  // Under the lock no producer is half-way through a push; the program thread is the only
  // consumer and it is here.
  std::lock_guard<std::mutex> hold(KeyboardLock);
  if (!buffer_given || buffer == KEYBOARD_QUEUE) key_queue_empty();
  if (!buffer_given || buffer == KEYBOARD_EVENTS) key_events_empty();
  if (!buffer_given || buffer == KEYBOARD_SCAN_CODES) ScanCodeQueue.count = 0;
}

void key_pair_put(KeyPair key) {
  std::lock_guard<std::mutex> hold(KeyboardLock);  // a producer, as the key reader is
  key_queue_put(key.character, key.scan);
}

// ---- Start-up --------------------------------------------------------------------------------------
void keyboard_reset() {
  std::lock_guard<std::mutex> hold(KeyboardLock);
  HeldKeyList.count = 0;
  std::memset(KeyUpSuppressList.codes, 0, sizeof KeyUpSuppressList.codes);
  KeyUpSuppressList.last_used = -1;
  SoftKeyTyping = 0;
  key_events_empty();
  ScanCodeQueue.bytes[0] = 0x81;
  ScanCodeQueue.count = 0;
  DosMemory[KEY_QUEUE_HEAD + 1] = 0;
  DosMemory[KEY_QUEUE_TAIL + 1] = 0;
  key_queue_empty();
  bios_flags_update_locked();
}

void scan_code_startup() {
  ScanCodeQueue.bytes[0] = 0x81;
  ScanCodeQueue.count = 0;
}

void keyboard_startup() { keyboard_seed(platform_key_state()); }

void keyboard_seed(const PlatformKeyState& s) {
  if (s.scroll_lock_on) held_key_add(KEY_STATE_SCROLL_LOCK);
  if (s.scroll_lock_down) key_down(KEY_SCROLL_LOCK);
  if (s.left_shift) key_down(KEY_LEFT_SHIFT);
  if (s.right_shift) key_down(KEY_RIGHT_SHIFT);
  if (s.left_ctrl) key_down(KEY_LEFT_CTRL);
  if (s.right_ctrl) key_down(KEY_RIGHT_CTRL);
  if (s.left_alt) key_down(KEY_LEFT_ALT);
  if (s.right_alt) key_down(KEY_RIGHT_ALT);
  if (s.caps_lock_on) key_down(KEY_CAPS_LOCK);
  if (s.num_lock_on) key_down(KEY_NUM_LOCK);

  std::lock_guard<std::mutex> hold(KeyboardLock);
  // The seeding describes keys already down, not presses: a Scroll Lock key held at start
  // has already set the mode the desktop reports, and Num Lock found on while a Ctrl key is
  // held is not Ctrl+Num Lock (Pause).
  if (s.scroll_lock_on) {
    held_key_add_locked(KEY_STATE_SCROLL_LOCK);
  } else {
    held_key_remove_locked(KEY_STATE_SCROLL_LOCK);
  }
  store_release(PauseFlag, load_acquire(PauseFlag) & ~1);
  bios_flags_update_locked();
  store_release(KeyEventRing.read, load_acquire(KeyEventRing.write));
  DosMemory[KEY_QUEUE_HEAD + 1] = 0;
  DosMemory[KEY_QUEUE_TAIL + 1] = 0;
  key_queue_empty();
}

int32_t key_queue_count() {
  const int32_t head = load_acquire(queue_head());
  const int32_t tail = load_acquire(queue_tail());
  const int32_t span = KEY_QUEUE_END - KEY_QUEUE_FIRST;
  return ((tail - head) % span + span) % span / 2;
}
