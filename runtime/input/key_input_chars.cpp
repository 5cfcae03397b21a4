// INPUT$(n) from the keyboard: the characters of the next keys, as INKEY$ would give them,
// gathered until there are n of them, without echo.
//
// THREADING: program thread only. It waits as INPUT does: KeyArrivals read (acquire) before
// it looks at the buffer, then a sleep on that word, ProgramAwaitsKey stored (release) 1
// while it waits with the buffer empty and 0 once it has its keys; StopRequest is read
// (acquire) after every wait.
#include "runtime/errors/errors.h"
#include "runtime/input/key_traps.h"
#include "runtime/input/keyboard.h"
#include "runtime/protocol/protocol.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

namespace {

constexpr int32_t KEY_WAIT_MS = 10;
constexpr int32_t INPUT_CHARS_MAX = 32767;

// The scan code of an extended key of which INPUT$ took only the 0: the next INPUT$ begins
// with it. -1 when none waits.
int32_t KeyInputCarry = -1;

}  // namespace

BasicString* key_input_chars(int32_t count) {
  assert_on_program_thread();
  if (error_pending()) return string_new(0, 1);
  if (count < 1 || count > INPUT_CHARS_MAX) {
    error_raise(5);
    return string_new(0, 1);
  }
  BasicString* s = string_new(uint32_t(count), 1);
  int32_t got = 0;
  if (KeyInputCarry >= 0) {
    s->chars[got++] = uint8_t(KeyInputCarry);
    KeyInputCarry = -1;
  }
  while (got < count) {
    const int32_t arrivals = load_acquire(KeyArrivals);
    KeyPair key;
    if (!key_take(&key)) {
      store_release(ProgramAwaitsKey, 1);
      key_arrival_wait(arrivals, KEY_WAIT_MS);
      if (load_acquire(StopRequest) != 0) park_program_thread();
      continue;
    }
    if (!key_pair_extended(key)) {
      s->chars[got++] = key.character;
      continue;
    }
    s->chars[got++] = 0;
    if (got < count) {
      s->chars[got++] = key.scan;
    } else {
      KeyInputCarry = key.scan;
    }
  }
  store_release(ProgramAwaitsKey, 0);
  return s;
}
