// TimerThread: the ON TIMER scheduler. It marks due timers pending and raises EventFlag;
// the program thread delivers them at its next statement boundary. Also the one statement
// that moves the TimerTable: enlarging it.
//
// THREADING:
// - TimerThread reads TimerTable and TimerCount without a lock. Of each record it loads
//   state (acquire) first and reads the other fields only when the record is on, so the
//   program thread sets a record's fields before it stores state 1 (release) and changes
//   them only while the record is off.
// - TimerThread writes only last_firing and pending IDLE -> FIRED (release), then EventFlag
//   (release). It leaves a record alone while pending is not IDLE, so the dispatcher (or a
//   test) may read last_firing then.
// - Moving the table: timer_table_grow stores TimerTableMoving = 1 and waits until the
//   thread answers 2 (compare_exchange 1 -> 2, after its last read of the old table). It
//   then replaces the table and stores 0 (release); the thread touches the table again
//   only after loading 0 (acquire), so it sees the new table and count.
// - Nobody answers while no timer thread runs (not yet started, or ended), so the grower
//   waits only while TimerThreadsRunning is above 0. See that word for why this is sound.
// - At StopRequest the thread leaves, then sets bit 1 of ThreadsDone.
// - While no record is armed there is nothing to be late for: the thread sleeps on
//   TimerWake instead of polling. It reads TimerWake before each round; whoever switches a
//   record on, starts moving the table or sets StopRequest bumps it afterwards and wakes
//   the thread. Bumped after that read, the word no longer holds the value the thread
//   sleeps on, so the sleep ends at once; bumped before it, the round already saw the
//   change. The sleep has no time limit: every change it must see comes with a wake
//   (timer_switch, timer_table_grow, the shutdown), so an idle program's timer thread
//   never wakes at all.
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

#include <cmath>
#include <new>

// Room for one record, the timer of ON TIMER without a number; start-up fills it.
static TimerRecord FirstTimerRecord;
TimerRecord* TimerTable = &FirstTimerRecord;
int32_t TimerCount = 1;
std::atomic<int32_t> TimerTableMoving{0};
std::atomic<int32_t> TimerWake{0};

namespace {

// Timer threads running: 0 or 1 in the program (tests may start and end several in turn).
// Writers: timer_thread, +1 on entry before its first look at the table, -1 after its
// last. Reader: timer_table_grow. Every access is a read-modify-write (a read is adding 0):
// such operations on one word are totally ordered and each reads the latest value. So if
// the grower's read finds 0, a thread entering afterwards reads the grower's write and
// with it sees TimerTableMoving = 1 at its first step, and keeps off the table; if the
// thread entered first, the grower sees 1 and waits for the answer; and when the thread
// leaves, the grower sees 0 together with everything the thread did before leaving.
// Orders: the entry acquires (to see TimerTableMoving through the grower's write), the
// grower's read both releases (its TimerTableMoving store) and acquires (the leaving
// thread's table reads), and the leave releases.
std::atomic<int32_t> TimerThreadsRunning{0};

// Program thread only: true once TimerTable is an array that timer_table_grow allocated
// (at first it is the one static record that start-up fills).
bool TimerTableOwned = false;

// True when a record takes part: switched on, in use, with a handler.
bool timer_armed(const TimerRecord& r) {
  return load_acquire(r.state) == 1 && r.in_use && r.handler != 0;
}

// One pass over the table. Returns false when the table began to move under it.
bool timer_round(double now, bool* any_armed) {
  for (int32_t i = 0; i < TimerCount; ++i) {
    TimerRecord& r = TimerTable[i];
    if (timer_armed(r)) {
      *any_armed = true;
      if (load_acquire(r.pending) == TIMER_IDLE && now - r.last_firing > r.interval) {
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
    }
    if (load_acquire(TimerTableMoving) == 1) return false;
  }
  return true;
}

// Copies a record while TimerThread keeps off the table, so relaxed access is enough.
void timer_record_copy(TimerRecord& to, const TimerRecord& from) {
  to.in_use = from.in_use;
  to.handler = from.handler;
  to.argument = from.argument;
  store_relaxed(to.state, load_relaxed(from.state));
  store_relaxed(to.pending, load_relaxed(from.pending));
  to.interval = from.interval;
  to.last_firing = from.last_firing;
}

}  // namespace

void timer_thread() {
  fetch_add_acq_rel(TimerThreadsRunning, 1);
  int32_t round = 0;
  for (;;) {
    int32_t wake = load_acquire(TimerWake);
    compare_exchange(TimerTableMoving, 1, 2);
    if (load_acquire(TimerTableMoving) != 0) {
      platform_yield();
    } else {
      bool any_armed = false;
      if (!timer_round(double(clock_ms()) * 0.001, &any_armed)) continue;
      // With nothing armed, sleep until something changes instead of polling, so an
      // idle program leaves the processor alone.
      if (!any_armed) {
        // StopRequest is stored before its wake: read here, after `wake`, it is either
        // seen now or the wake changed the word and the sleep does not begin.
        if (load_acquire(StopRequest) == 0) platform_word_wait(TimerWake, wake, -1);
      } else if (++round == 4) {
        round = 0;
        platform_sleep_ms(1);
      } else {
        platform_yield();
      }
    }
    if (load_acquire(StopRequest) != 0) {
      fetch_add_release(TimerThreadsRunning, -1);
      fetch_or_release(ThreadsDone, THREADS_DONE_TIMER);
      return;
    }
  }
}

void timer_wake() {
  fetch_add_release(TimerWake, 1);
  platform_word_wake(TimerWake);
}

void timer_switch(int32_t index, uint8_t state) {
  if (index < 0 || index >= TimerCount) return;
  store_release(TimerTable[index].state, state);
  timer_wake();
}

void timer_table_grow(int32_t count) {
  assert_on_program_thread();
  if (count <= TimerCount) return;
  auto* table = new (std::nothrow) TimerRecord[size_t(count)]();
  if (table == nullptr) error_critical(257);  // "Out of memory"
  store_release(TimerTableMoving, 1);
  timer_wake();
  while (load_acquire(TimerTableMoving) != 2 && fetch_add_acq_rel(TimerThreadsRunning, 0) > 0)
    platform_yield();
  for (int32_t i = 0; i < TimerCount; ++i) timer_record_copy(table[i], TimerTable[i]);
  TimerRecord* old = TimerTable;
  TimerTable = table;
  TimerCount = count;
  if (TimerTableOwned) delete[] old;
  TimerTableOwned = true;
  store_release(TimerTableMoving, 0);
}
