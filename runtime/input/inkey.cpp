// INKEY$: the next key from the BIOS keyboard buffer as a temporary string, without waiting.
// Program thread only; the hand-over with the producers is the buffer's head and tail.
#include "runtime/errors/errors.h"
#include "runtime/input/keyboard_internal.h"
#include "runtime/platform/platform.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

// Callers poll (INPUT every 10 ms, programs in tight loops), so an empty buffer gives the
// processor away and looks once more before it answers; a key that is waiting is returned
// without that detour.
BasicString* inkey() {
  assert_on_program_thread();
  if (error_pending()) return string_new(0, 1);
  KeyPair pair;
  if (!key_queue_take(&pair)) {
    platform_yield();
    if (!key_queue_take(&pair)) return string_new(0, 1);
  }
  if (pair.character != 0 || pair.scan == 0) {
    BasicString* s = string_new(1, 1);
    s->chars[0] = pair.character;
    return s;
  }
  BasicString* s = string_new(2, 1);
  s->chars[0] = 0;
  s->chars[1] = pair.scan;
  return s;
}
