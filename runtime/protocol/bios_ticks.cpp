// The BIOS tick count at 0x46C: 18.2 ticks a second since local midnight. The main loop
// keeps it while it runs; the program thread brings it up to date when it wakes from a
// sleep the main loop may have slept through too.
//
// THREADING: any thread may store it, one at a time under TicksLock (acquired by exchange,
// released with release order), so that two writers reading the clock a moment apart never
// leave the older count in the bytes after the newer. The bytes themselves are relaxed
// atomic stores: a program reading them (PEEK, relaxed) takes them one at a time, exactly as
// it could see the real BIOS count change between two bytes.
#include "runtime/protocol/clock.h"

#include "runtime/platform/platform.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"

#include <atomic>

namespace {

std::atomic<int32_t> TicksLock{0};

// The low three bytes of the count, lowest first; the byte at 0x46F is not written.
void bios_tick_bytes_store(uint32_t ticks) {
  for (size_t i = 0; i < 3; ++i) {
    store_relaxed(std::atomic_ref<uint8_t>(DosMemory[BIOS_TICK_COUNT + i]), ticks >> (8 * i));
  }
}

}  // namespace

uint32_t bios_ticks_from_time_of_day(uint32_t ms_since_midnight) {
  return uint32_t(double(ms_since_midnight % 86400000u) * 0.0182);
}

void bios_ticks_refresh() {
  while (TicksLock.exchange(1, std::memory_order_acquire) != 0) platform_yield();
  bios_tick_bytes_store(bios_ticks_from_time_of_day(time_of_day_ms()));
  store_release(TicksLock, 0);
}
