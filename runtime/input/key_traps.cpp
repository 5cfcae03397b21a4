// The key-trap statements on the KeyTrapTable. The records' plain fields (handler, scan
// code, shift flags, soft-key text) are read by key_down under the keyboard lock, so they
// are written under it too; state and pending are shared words of their own (traps.h).
#include "runtime/input/key_traps.h"

#include "runtime/errors/errors.h"
#include "runtime/input/keyboard_internal.h"
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <cstring>

namespace {

constexpr int32_t USER_KEY_FIRST = 15, USER_KEY_LAST = 25;

// The soft-key texts live here, one fixed buffer per record, borrowed by the records'
// descriptors: the string memory is the program thread's, and key_down reads them.
// Written under the keyboard lock.
uint8_t SoftKeyBytes[KEY_TRAP_COUNT][SOFT_KEY_TEXT_MAX];
BasicString SoftKeyStrings[KEY_TRAP_COUNT];

// Whether a trap statement on `key` goes ahead: not while an error is pending, and a key
// outside 1 to 31 is error 5.
bool key_trap_statement_ready(int32_t key) {
  assert_on_program_thread();
  if (error_pending()) return false;
  if (key >= 1 && key < KEY_TRAP_COUNT) return true;
  error_raise(5);
  return false;
}

bool key_is_soft(int32_t key) { return (key >= 1 && key <= 10) || key == 30 || key == 31; }

}  // namespace

void key_trap_handler_set(int32_t key, int32_t handler) {
  if (!key_trap_statement_ready(key)) return;
  std::lock_guard<std::mutex> hold(KeyboardLock);
  KeyTrapTable[key].handler = handler;
}

void key_trap_switch(int32_t key, uint8_t state) {
  if (!key_trap_statement_ready(key)) return;
  KeyTrapRecord& r = KeyTrapTable[key];
  bool remembered = false;
  {
    // Under the lock, so that a press is counted either before the change or after it.
    std::lock_guard<std::mutex> hold(KeyboardLock);
    store_release(r.state, state);
    if (state == KEY_TRAP_OFF) store_release(r.pending, 0);
    remembered = state == KEY_TRAP_ON && load_acquire(r.pending) != 0;
  }
  // A press kept while the trap was stopped is delivered at this statement's end.
  if (remembered) store_release(EventFlag, 1);
}

void key_define(int32_t key, const BasicString* text) {
  assert_on_program_thread();
  if (error_pending()) return;
  const int32_t length = text != nullptr ? text->length : 0;
  if (key >= USER_KEY_FIRST && key <= USER_KEY_LAST) {
    if (length != 2) {
      error_raise(5);
      return;
    }
    std::lock_guard<std::mutex> hold(KeyboardLock);
    KeyTrapTable[key].shift_flags = text->chars[0];
    KeyTrapTable[key].scan_code = text->chars[1];
    return;
  }
  if (!key_is_soft(key)) {
    error_raise(5);
    return;
  }
  const int32_t kept = length < SOFT_KEY_TEXT_MAX ? length : SOFT_KEY_TEXT_MAX;
  std::lock_guard<std::mutex> hold(KeyboardLock);
  if (kept == 0) {
    KeyTrapTable[key].soft_key_text = nullptr;
    return;
  }
  std::memcpy(SoftKeyBytes[key], text->chars, size_t(kept));
  BasicString& s = SoftKeyStrings[key];
  s.chars = SoftKeyBytes[key];
  s.length = kept;
  s.is_borrowed = 1;
  KeyTrapTable[key].soft_key_text = &s;
}

void key_traps_reset() {
  assert_on_program_thread();
  std::lock_guard<std::mutex> hold(KeyboardLock);
  for (KeyTrapRecord& r : KeyTrapTable) {
    store_release(r.state, KEY_TRAP_OFF);
    store_release(r.pending, 0);
    r.handler = 0;
  }
}
