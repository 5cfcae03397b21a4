// The millisecond clock, and the time of day and date from the base taken at start-up.
#include "runtime/protocol/clock.h"

#include "runtime/platform/platform.h"

namespace {
constexpr int64_t MS_PER_DAY = 86400000;
}  // namespace

int32_t TimerBaseMs = 0;
int32_t TimerBaseDay = 0;
int32_t TimerBaseClock = 0;

int64_t clock_ms() { return platform_clock_ms(); }

void timer_base_take() {
  // The platform gives the time of day to the millisecond, so the base is taken at once
  // instead of waiting for the next whole second.
  const PlatformLocalTime now = platform_local_time();
  TimerBaseClock = int32_t(uint32_t(uint64_t(clock_ms())));
  TimerBaseMs = now.ms;
  TimerBaseDay = now.days;
}

// In 64-bit arithmetic: with the low 32 bits of the clock the time of day would jump by
// about 17 hours when they wrap, 49.7 days after start. Before that both agree.
uint32_t time_of_day_at(int64_t clock) {
  int64_t t = (clock - int64_t(TimerBaseClock) + int64_t(TimerBaseMs)) % MS_PER_DAY;
  return uint32_t(t < 0 ? t + MS_PER_DAY : t);
}

uint32_t time_of_day_ms() { return time_of_day_at(clock_ms()); }

int32_t date_days_at(int64_t clock) {
  const int64_t t = clock - int64_t(TimerBaseClock) + int64_t(TimerBaseMs);
  const int64_t midnights = t >= 0 ? t / MS_PER_DAY : -((-t + MS_PER_DAY - 1) / MS_PER_DAY);
  return TimerBaseDay + int32_t(midnights);
}

int32_t date_days() { return date_days_at(clock_ms()); }
