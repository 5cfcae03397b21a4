// The millisecond clock every run-time timing rests on, the time-of-day base taken at
// start-up, and the TIMER function derived from them.
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/util/shared_word.h"

#include <cmath>

namespace {
constexpr int64_t MS_PER_DAY = 86400000;
}  // namespace

// Written once by start-up on the main thread before any worker thread starts.
int32_t TimerBaseMs = 0;
int32_t TimerBaseClock = 0;

int64_t clock_ms() { return platform_clock_ms(); }

void timer_base_take() {
  // The platform gives the time of day to the millisecond, so the base is taken at once
  // instead of waiting for the next whole second.
  int32_t now_ms = platform_time_of_day_ms();
  TimerBaseClock = int32_t(uint32_t(uint64_t(clock_ms())));
  TimerBaseMs = now_ms;
}

// In 64-bit arithmetic: with the low 32 bits of the clock the time of day would jump by
// about 17 hours when they wrap, 49.7 days after start. Before that both agree.
uint32_t time_of_day_at(int64_t clock) {
  int64_t t = (clock - int64_t(TimerBaseClock) + int64_t(TimerBaseMs)) % MS_PER_DAY;
  return uint32_t(t < 0 ? t + MS_PER_DAY : t);
}

uint32_t time_of_day_ms() { return time_of_day_at(clock_ms()); }

float timer_single() {
  if (error_pending()) return 0;
  double seconds = time_of_day_ms() / 1000.0;
  return float(std::nearbyint(seconds * 18.2) / 18.2);
}

double timer_double(double accuracy) {
  if (error_pending()) return 0;
  if (!(accuracy > 0)) {
    error_raise(5);
    return 0;
  }
  double seconds = time_of_day_ms() / 1000.0;
  double steps = 1.0 / accuracy;
  return std::nearbyint(seconds * steps) / steps;
}
