// The millisecond clock every run-time timing rests on, and the time of day and date derived
// from it with the base that start-up takes: the timer thread, TIMER, DATE$ and TIME$, the
// BIOS tick count of the main loop and the blinking cursor of INPUT all read it.
#pragma once

#include <cstdint>

int64_t clock_ms();
// Set once by start-up (main thread, before any worker thread starts): time of day (ms
// since local midnight), the local date (days since 1970-01-01) and clock_ms at that
// moment. Read-only afterwards.
extern int32_t TimerBaseMs;
extern int32_t TimerBaseDay;
extern int32_t TimerBaseClock;
void timer_base_take();
// Milliseconds since local midnight now, from the clock and the base; _at: for a given
// clock_ms reading.
uint32_t time_of_day_ms();
uint32_t time_of_day_at(int64_t clock);
// The local date now (days since 1970-01-01): the base's date and the midnights the time
// of day has passed since, so that the date turns exactly when time_of_day_ms wraps to 0.
// _at: for a given clock_ms reading.
int32_t date_days();
int32_t date_days_at(int64_t clock);

// The BIOS tick count for a time of day: 18.2 ticks a second, truncated.
uint32_t bios_ticks_from_time_of_day(uint32_t ms_since_midnight);
// Stores the tick count of this moment in the low three bytes at 0x46C (bios_ticks.cpp).
// Any thread.
void bios_ticks_refresh();
