// The program thread's reading of the BIOS keyboard buffer: one key as a pair of bytes (what
// INPUT and END wait for) and INKEY$, the same key as a temporary string. Program thread
// only; the hand-over with the producers is the buffer's head and tail.
#include "runtime/errors/errors.h"
#include "runtime/input/keyboard_internal.h"
#include "runtime/platform/platform.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

bool key_take(KeyPair* key) {
  if (error_pending()) return false;
  return key_queue_take(key);
}

// Callers poll (INPUT every 10 ms, programs in tight loops), so an empty buffer gives the
// processor away and looks once more before it answers; a key that is waiting is returned
// without that detour.
BasicString* inkey() {
  assert_on_program_thread();
  if (error_pending()) return string_new(0, 1);
  KeyPair key;
  if (!key_take(&key)) {
    platform_yield();
    if (!key_take(&key)) return string_new(0, 1);
  }
  if (!key_pair_extended(key)) {
    BasicString* s = string_new(1, 1);
    s->chars[0] = key.character;
    return s;
  }
  BasicString* s = string_new(2, 1);
  s->chars[0] = 0;
  s->chars[1] = key.scan;
  return s;
}
