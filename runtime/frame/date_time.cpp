// DATE$ and TIME$: the local date and time from the run-time's time-of-day base, the one
// TIMER reads, so that TIME$ agrees with TIMER and DATE$ turns the moment TIME$ passes
// midnight.
#include "runtime/frame/frame.h"
#include "runtime/protocol/clock.h"
#include "runtime/strings/strings.h"

#include <chrono>

namespace {

// Two decimal digits of a number below 100.
void digits2(uint8_t* out, uint32_t n) {
  out[0] = uint8_t('0' + n / 10);
  out[1] = uint8_t('0' + n % 10);
}

}  // namespace

BasicString* date_text() {
  using namespace std::chrono;
  const year_month_day date{sys_days{days{date_days()}}};
  const unsigned y = unsigned(int(date.year()));
  BasicString* s = string_new(10, 1);
  digits2(s->chars, unsigned(date.month()));
  s->chars[2] = '-';
  digits2(s->chars + 3, unsigned(date.day()));
  s->chars[5] = '-';
  digits2(s->chars + 6, y / 100 % 100);
  digits2(s->chars + 8, y % 100);
  return s;
}

BasicString* time_text() {
  const uint32_t seconds = time_of_day_ms() / 1000;
  BasicString* s = string_new(8, 1);
  digits2(s->chars, seconds / 3600);
  s->chars[2] = ':';
  digits2(s->chars + 3, seconds / 60 % 60);
  s->chars[5] = ':';
  digits2(s->chars + 6, seconds % 60);
  return s;
}
