// TimerThread: the ON TIMER scheduler. It marks due timers pending and raises EventFlag;
// the program thread delivers them at its next statement boundary.
//
// THREADING: runs on TimerThread only. It reads TimerTable without a lock; the one
// statement that moves the table first sets TimerTableMoving to 1 and waits for 2.
// It writes only last_firing and pending 0 -> 1 (release), then EventFlag (release).
// It ends when it sees StopRequest, after setting bit 1 of ThreadsDone.
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

#include <cmath>

namespace {

// True when a record is armed: in use, with a handler, switched on.
bool timer_armed(const TimerRecord& r) {
  return r.in_use && r.handler != 0 && load_acquire(r.state) == 1;
}

// One pass over the table. Returns false when the table began to move under it.
bool timer_round(double now, bool* any_armed) {
  for (int32_t i = 0; i < TimerCount; ++i) {
    TimerRecord& r = TimerTable[i];
    if (timer_armed(r)) *any_armed = true;
    if (timer_armed(r) && load_acquire(r.pending) == TIMER_IDLE && now - r.last_firing > r.interval) {
      if (r.last_firing == 0) {
        r.last_firing = now;  // armed now; fires one interval later
      } else {
        r.last_firing += r.interval;
        // Fallen behind by a whole interval or more: fire once, then keep time from now.
        if (std::fabs(now - r.last_firing) >= r.interval) r.last_firing = now;
        store_release(r.pending, TIMER_FIRED);
        store_release(EventFlag, 1);
      }
    }
    if (load_acquire(TimerTableMoving) == 1) return false;
  }
  return true;
}

}  // namespace

void timer_thread() {
  int32_t round = 0;
  for (;;) {
    compare_exchange(TimerTableMoving, 1, 2);
    if (load_acquire(TimerTableMoving) != 0) {
      platform_yield();
    } else {
      bool any_armed = false;
      if (!timer_round(double(clock_ms()) * 0.001, &any_armed)) continue;
      // With nothing armed there is nothing to be late for: sleep instead of spinning,
      // so an idle program does not keep a core busy.
      if (!any_armed) {
        platform_sleep_ms(1);
      } else if (++round == 4) {
        round = 0;
        platform_sleep_ms(1);
      } else {
        platform_yield();
      }
    }
    if (load_acquire(StopRequest) != 0) {
      fetch_or_release(ThreadsDone, 2);
      return;
    }
  }
}
