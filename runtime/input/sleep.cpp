// SLEEP: waits a number of seconds or until a key is pressed, whichever comes first, and
// without a number for the key alone. The key stays in the keyboard buffer for INKEY$.
//
// THREADING: runs on the program thread. It reads KeyArrivals (acquire) before it looks at
// the buffer and sleeps on that word with key_arrival_wait; the key producers store the
// key, then add to KeyArrivals and wake its sleepers (keyboard.h), so a key that arrives
// after the look at the buffer changes the word and the sleep ends at once. EventFlag and
// StopRequest wake no one: the sleep is cut into slices, after each of which they are read
// (acquire). An untimed SLEEP stores ProgramAwaitsKey (release) as INPUT does, 1 while it
// waits with nothing in the buffer and 0 when it returns.
#include "runtime/errors/errors.h"
#include "runtime/input/input.h"
#include "runtime/input/keyboard.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <algorithm>

namespace {

// How late a stop request or a trapped event may be seen, as INPUT's key wait sees them.
constexpr int64_t SLICE_MS = 10;

bool sleep_interrupted() {
  return key_queue_count() > 0 || load_acquire(EventFlag) != 0 ||
         load_acquire(StopRequest) != 0;
}

}  // namespace

void sleep_statement(int32_t seconds, bool given) {
  assert_on_program_thread();
  if (error_pending()) return;
  const bool timed = given && seconds > 0;
  const int64_t deadline = clock_ms() + int64_t(seconds) * 1000;
  for (;;) {
    const int32_t arrivals = load_acquire(KeyArrivals);
    if (sleep_interrupted()) break;
    const int64_t left = timed ? deadline - clock_ms() : SLICE_MS;
    if (left <= 0) break;
    // Only a wait without an end tells a feeder of keys that the program needs one more: a
    // timed SLEEP must not be taken for a program that waits for keys that never come.
    if (!timed) store_release(ProgramAwaitsKey, 1);
    key_arrival_wait(arrivals, int32_t(std::min(left, SLICE_MS)));
  }
  if (!timed) store_release(ProgramAwaitsKey, 0);
}
