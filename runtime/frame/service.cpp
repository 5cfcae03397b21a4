// The statement protocol's slow path: what the program thread does at a statement boundary
// when EventFlag is set (pause, stop, error report, trap delivery).
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/util/shared_word.h"
#include "runtime/util/thread_owner.h"

namespace {

// Busy marks of the dispatcher: a trap of one kind is never delivered inside another of
// the same kind. Program thread only.
bool ButtonDeliveryBusy = false;
bool KeyDeliveryBusy = false;

// Calls the compiled program's handler routine, which returns at the handler's RETURN.
void trap_handler_call(int32_t handler, int64_t /*argument*/) {
  if (TrapHandlerRun) TrapHandlerRun(handler);
}

bool button_pass() {
  int32_t kind1 = 0;
  for (int32_t d = 1; d <= InputDeviceCount && d <= INPUT_DEVICE_COUNT && kind1 < 256; ++d) {
    if (InputDeviceTable[d].kind != 1) continue;
    for (int32_t b = 0; b < 256; ++b) {
      int32_t index = kind1 * 256 + b;
      if (index >= BUTTON_TRAP_COUNT) return false;
      ButtonTrapRecord& r = ButtonTrapTable[index];
      if (r.handler != 0 && load_acquire(r.state) == 1 && load_acquire(r.pending) != 0 &&
          !ButtonDeliveryBusy) {
        ButtonDeliveryBusy = true;
        fetch_sub_acq_rel(r.pending, 1);
        trap_handler_call(r.handler, r.argument);
        ButtonDeliveryBusy = false;
        return true;  // restart the pass
      }
    }
    ++kind1;
  }
  return false;
}

bool key_pass() {
  for (int32_t k = 1; k < KEY_TRAP_COUNT; ++k) {
    KeyTrapRecord& r = KeyTrapTable[k];
    if (r.handler != 0 && load_acquire(r.state) == 1 && load_acquire(r.pending) != 0 &&
        !KeyDeliveryBusy) {
      KeyDeliveryBusy = true;
      fetch_sub_acq_rel(r.pending, 1);
      trap_handler_call(r.handler, r.argument);
      KeyDeliveryBusy = false;
      return true;
    }
  }
  return false;
}

void timer_pass() {
  for (int32_t t = 0; t < TimerCount; ++t) {
    TimerRecord& r = TimerTable[t];
    if (r.in_use && r.handler != 0 && load_acquire(r.state) == 1 &&
        load_acquire(r.pending) == TIMER_FIRED) {
      store_release(r.pending, TIMER_DELIVERING);
      trap_handler_call(r.handler, r.argument);
      store_release(r.pending, TIMER_IDLE);
    }
  }
}

}  // namespace

void dispatch_trapped_events() {
  if (InErrorHandler) return;
  while (button_pass()) {
  }
  while (key_pass()) {
  }
  timer_pass();
}

void trap_delivery_reset() {
  ButtonDeliveryBusy = false;
  KeyDeliveryBusy = false;
}

void service_events(int32_t source_line) {
  assert_on_program_thread();
  // Cleared by a read-modify-write, not a plain store: a store followed by the loads below
  // may let those loads run before the store is seen (store-load reordering, x86 included),
  // and a condition raised just then would have its flag wiped without being examined. The
  // compare-exchange reads the raiser's flag, so its condition is visible to the loads below;
  // a flag raised after it stays set for the next boundary.
  compare_exchange(EventFlag, 1, 0);
  RetryStatement = 0;
  while (load_acquire(PauseFlag) != 0 || load_acquire(StopRequest) != 0) {
    if (load_acquire(StopRequest) != 0) park_program_thread();
    platform_sleep_ms(10);
  }
  if (error_pending()) {
    ErrorSourceLine = source_line;
    error_report();
    if (ResumeRequest) {
      ResumeRequest = 0;
      RetryStatement = 1;
    }
    return;
  }
  dispatch_trapped_events();
}

namespace {
void fpe_handler() { error_critical(11); }
}  // namespace

void fpe_handler_install() { platform_fpe_handler_set(fpe_handler); }
