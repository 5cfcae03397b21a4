// DATE$ and TIME$: their formats, the date turning with the time of day at midnight, the
// system's local date and time at start-up, and TIME$ agreeing with TIMER.
#include "runtime/frame/frame.h"
#include "runtime/protocol/clock.h"
#include "runtime/strings/strings.h"
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

std::string take(BasicString* s) {
  std::string t(reinterpret_cast<const char*>(s->chars), size_t(s->length));
  string_release(s);
  return t;
}

// Sets the base so that now is `ms` after midnight of day `days`; restores it afterwards.
struct BaseOverride {
  int32_t saved_ms = TimerBaseMs, saved_day = TimerBaseDay, saved_clock = TimerBaseClock;
  BaseOverride(int32_t days, int32_t ms) {
    TimerBaseClock = int32_t(uint32_t(uint64_t(clock_ms())));
    TimerBaseMs = ms;
    TimerBaseDay = days;
  }
  ~BaseOverride() {
    TimerBaseMs = saved_ms;
    TimerBaseDay = saved_day;
    TimerBaseClock = saved_clock;
  }
};

struct DateTime : ::testing::Test {
  static void SetUpTestSuite() { strings_start_once(); }
};

// Seconds since midnight of a "HH:MM:SS" text.
int32_t seconds_of(const std::string& t) {
  return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6, 2));
}

}  // namespace

TEST_F(DateTime, FormatsOfTheDateAndTimeOfTheBase) {
  struct Case {
    int32_t days, ms;  // the base: days since 1970-01-01, ms since midnight
    const char *date, *time;
  } cases[] = {
      {0, 0, "01-01-1970", "00:00:00"},
      {10956, 45296789, "12-31-1999", "12:34:56"},
      {19782, 3723000, "02-29-2024", "01:02:03"},
      {47540, 86398000, "02-28-2100", "23:59:58"},
  };
  for (const Case& c : cases) {
    BaseOverride base(c.days, c.ms);
    EXPECT_EQ(take(date_text()), c.date) << c.date;
    EXPECT_EQ(take(time_text()), c.time) << c.date;
  }
}

TEST_F(DateTime, TheDateTurnsWhenTheTimePassesMidnight) {
  struct Case {
    int32_t days;
    const char *before, *after;
  } cases[] = {
      {19782, "02-29-2024", "03-01-2024"},
      {11322, "12-31-2000", "01-01-2001"},
  };
  for (const Case& c : cases) {
    // Half a second of margin either way: a slow run (a sanitizer, a loaded machine) takes
    // milliseconds between the override and the reads.
    BaseOverride base(c.days, 86399500);  // half a second before midnight
    TimerBaseClock += 1000;  // now is a second before the base: 23:59:58.5 and what has passed
    EXPECT_EQ(take(date_text()), c.before);
    EXPECT_EQ(take(time_text()), "23:59:58");
    TimerBaseClock -= 1501;  // now is 00:00:00.001 and what has passed: past midnight
    EXPECT_EQ(take(date_text()), c.after);
    EXPECT_EQ(take(time_text()), "00:00:00");
  }
}

TEST_F(DateTime, StartUpTakesTheSystemsLocalDateAndTime) {
  BaseOverride restored_afterwards(0, 0);
  timer_base_take();
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const std::string date = take(date_text());
    const std::string time = take(time_text());
    const std::time_t after = std::time(nullptr);
    tm first{}, last{};
    localtime_r(&before, &first);
    localtime_r(&after, &last);
    if (first.tm_mday != last.tm_mday) continue;  // midnight passed: look again
    char expected_date[16];
    std::strftime(expected_date, sizeof expected_date, "%m-%d-%Y", &first);
    EXPECT_EQ(date, expected_date);
    const int32_t t = seconds_of(time);
    EXPECT_GE(t, (first.tm_hour * 60 + first.tm_min) * 60 + first.tm_sec) << time;
    EXPECT_LE(t, (last.tm_hour * 60 + last.tm_min) * 60 + last.tm_sec) << time;
    return;
  }
  FAIL() << "midnight passed three times";
}

TEST_F(DateTime, TimeAgreesWithTimerToTheSecond) {
  BaseOverride noon(19782, 43200000 + 123);
  const int32_t first = seconds_of(take(time_text()));
  const float timer = timer_single();
  const int32_t last = seconds_of(take(time_text()));
  // TIMER counts in BIOS ticks of 1/18.2 second, rounded to the nearest one.
  EXPECT_GE(timer, float(first) - 0.03f);
  EXPECT_LT(timer, float(last) + 1.03f);
}
