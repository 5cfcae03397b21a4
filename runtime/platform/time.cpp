// Clocks and sleeps: the monotonic millisecond clock that all run-time timing rests on,
// the time of day for TIMER and the BIOS tick count, the polling sleeps, and the sleep on a
// shared word until another thread changes it.
#include "runtime/platform/platform.h"

#include <chrono>
#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int64_t monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Taken when the library is loaded, before main(): the clock counts from process start.
const int64_t ProcessStartMs = monotonic_ms();

}  // namespace

int64_t platform_clock_ms() { return monotonic_ms() - ProcessStartMs; }

PlatformLocalTime platform_local_time() {
  timespec ts{};
  if (clock_gettime(CLOCK_REALTIME, &ts) != 0) return {0, 0};
  tm local{};
  time_t seconds = ts.tv_sec;
  if (localtime_r(&seconds, &local) == nullptr) return {0, 0};
  using namespace std::chrono;
  const year_month_day date{year{local.tm_year + 1900}, month{unsigned(local.tm_mon + 1)},
                            day{unsigned(local.tm_mday)}};
  return {int32_t(sys_days{date}.time_since_epoch().count()),
          ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
              int32_t(ts.tv_nsec / 1000000)};
}

int32_t platform_time_of_day_ms() { return platform_local_time().ms; }

void platform_sleep_ms(int32_t ms) {
  if (ms <= 0) {
    sched_yield();
    return;
  }
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void platform_yield() { sched_yield(); }

// The futex of the word's 32 bits: std::atomic<int32_t> is the plain int it wraps here.
static_assert(sizeof(std::atomic<int32_t>) == sizeof(int32_t));

void platform_word_wait(std::atomic<int32_t>& word, int32_t expected, int32_t timeout_ms) {
  timespec ts{timeout_ms / 1000, long(timeout_ms % 1000) * 1000000L};
  // EAGAIN (the word changed), EINTR and ETIMEDOUT all mean: look again.
  syscall(SYS_futex, reinterpret_cast<int32_t*>(&word), FUTEX_WAIT_PRIVATE, expected,
          timeout_ms < 0 ? nullptr : &ts, nullptr, 0);
}

std::atomic<int64_t> PlatformWordWakes{0};

void platform_word_wake(std::atomic<int32_t>& word) {
  PlatformWordWakes.fetch_add(1, std::memory_order_relaxed);
  syscall(SYS_futex, reinterpret_cast<int32_t*>(&word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr,
          nullptr, 0);
}
