// Faults on purpose, for tests: one shape for every hook that makes an operation fail as if
// its resource had run out (string memory, image memory, the item lists, file calls).
// A hook armed with n makes the n-th next call fail, once (n = 1: the very next call); every
// other call, and every call while it is off, proceeds normally.
#pragma once

#include "runtime/util/shared_word.h"

#include <atomic>
#include <cstdint>

// Writer: a test arms it (fault_arm) before the calls it aims at. Readers: the guarded
// operation, through fault_next, on whichever thread runs it; a compare-exchange per step,
// so two threads sharing a hook never both take the failing call. 0 = off.
struct FaultCountdown {
  std::atomic<int32_t> next{0};
};

// Makes the n-th next call fail, once; n <= 0 turns the hook off.
inline void fault_arm(FaultCountdown& hook, int32_t n) { store_release(hook.next, n > 0 ? n : 0); }
inline void fault_disarm(FaultCountdown& hook) { store_release(hook.next, 0); }

// Called by the guarded operation on every call: true exactly once, on the call the hook was
// armed for, which must then fail. Costs one load while the hook is off.
inline bool fault_next(FaultCountdown& hook) {
  for (;;) {
    int32_t n = load_acquire(hook.next);
    if (n <= 0) return false;
    if (compare_exchange(hook.next, n, n - 1)) return n == 1;
  }
}
