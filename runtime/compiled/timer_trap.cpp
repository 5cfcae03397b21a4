// The timer trap's statements on TimerTable record 0, which TimerThread fires and the
// dispatcher delivers through the compiled program's trap handler routine.
#include "runtime/compiled/timer_trap.h"

#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

void on_timer_set(double seconds, int32_t handler) {
  if (error_pending()) return;
  if (!(seconds >= 1 && seconds <= 86400)) {
    error_raise(5);
    return;
  }
  // The record's fields change only while it is off (TimerThread reads them when it is on).
  TimerRecord& r = TimerTable[0];
  const uint8_t state = load_acquire(r.state);
  timer_switch(0, 0);
  r.in_use = 1;
  r.handler = handler;
  r.interval = seconds;
  r.last_firing = 0;
  timer_switch(0, state);
}

void timer_statement(uint8_t state) {
  if (error_pending()) return;
  TimerRecord& r = TimerTable[0];
  // Switched on anew, the interval counts from now.
  if (state == 1 && load_acquire(r.state) != 1) {
    timer_switch(0, 0);
    r.last_firing = 0;
  }
  timer_switch(0, state);
}

void timer_trap_reset() {
  TimerRecord& r = TimerTable[0];
  timer_switch(0, 0);
  r.handler = 0;
  r.last_firing = 0;
  // Nothing fired is kept, nor a delivery under way: RUN inside the handler never gets back
  // to the dispatcher that would end it. With the timer off, TimerThread fires nothing.
  store_release(r.pending, TIMER_IDLE);
}
