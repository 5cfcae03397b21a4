// labels: threads
// The millisecond clock, the time of day and TIMER, and TimerThread: arming, firing,
// falling behind, sleeping while idle, the table-moving handshake and stopping.
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <thread>

namespace {

double now_seconds() { return double(clock_ms()) * 0.001; }

// Polls until the condition holds; false after ten seconds (a generous bound: timed
// tests only fail when something never happens, not when it happens late).
bool wait_until(const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void error_clear() {
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
}

// Sets the time-of-day base so that it is `ms` after midnight now; restores it afterwards.
struct TimeOfDayOverride {
  int32_t saved_ms = TimerBaseMs, saved_clock = TimerBaseClock;
  explicit TimeOfDayOverride(int32_t ms) {
    TimerBaseClock = int32_t(uint32_t(uint64_t(clock_ms())));
    TimerBaseMs = ms;
  }
  ~TimeOfDayOverride() {
    TimerBaseMs = saved_ms;
    TimerBaseClock = saved_clock;
  }
};

}  // namespace

// ---- Time of day and TIMER (no threads) -------------------------------------------------

TEST(TimeOfDay, WrapsAtMidnightAndSurvivesTheClockPassingTwoToThe32) {
  struct Case {
    const char* name;
    int32_t base_ms, base_clock;
    int64_t clock;
    uint32_t expected;
  } cases[] = {
      {"at the base", 45296789, 1000, 1000, 45296789},
      {"last millisecond of the day", 86399000, 1000, 1999, 86399999},
      {"midnight", 86399000, 1000, 2000, 0},
      {"after midnight", 86399000, 1000, 2500, 500},
      {"three days later", 86399000, 1000, 1000 + 3 * 86400000LL + 5, 86399005},
      {"clock past 2^32 ms (49.7 days)", 0, 20, (1LL << 32) + 20, 61367296},
      {"base clock ahead of the reading", 5000, 3000, 2000, 4000},
  };
  int32_t saved_ms = TimerBaseMs, saved_clock = TimerBaseClock;
  for (const Case& c : cases) {
    TimerBaseMs = c.base_ms;
    TimerBaseClock = c.base_clock;
    EXPECT_EQ(time_of_day_at(c.clock), c.expected) << c.name;
  }
  TimerBaseMs = saved_ms;
  TimerBaseClock = saved_clock;
}

TEST(TimeOfDay, FollowsTheClockAcrossMidnight) {
  TimeOfDayOverride before(86399000);
  uint32_t t = time_of_day_ms();
  EXPECT_GE(t, 86399000u);
  TimerBaseClock -= 2000;  // the same base, two seconds earlier: now past midnight
  t = time_of_day_ms();
  EXPECT_GE(t, 1000u);
  EXPECT_LT(t, 11000u);
  double seconds = timer_double(0.001);
  EXPECT_GE(seconds, 1.0);
  EXPECT_LT(seconds, 11.0);
}

TEST(TimerFunction, WithoutArgumentReturnsWholeStepsOfOneEighteenPointTwoth) {
  // The base is put on the middle of a step, so up to 27 ms may pass before the read.
  for (int32_t step : {0, 1, 18, 1000, 65536, 1572479}) {
    TimeOfDayOverride base(int32_t(std::lround(step / 18.2 * 1000)));
    EXPECT_EQ(timer_single(), float(step / 18.2)) << "step " << step;
  }
}

TEST(TimerFunction, WithAccuracyRoundsToThatStep) {
  TimeOfDayOverride base(45296789);  // 12:34:56.789
  for (double accuracy : {0.001, 0.01, 0.5, 1.0, 10.0}) {
    double before = time_of_day_ms() / 1000.0;
    double seconds = timer_double(accuracy);
    double after = time_of_day_ms() / 1000.0;
    double steps = seconds / accuracy;
    EXPECT_NEAR(steps, std::nearbyint(steps), 1e-6) << "accuracy " << accuracy;
    EXPECT_GE(seconds, before - accuracy / 2 - 1e-9) << "accuracy " << accuracy;
    EXPECT_LE(seconds, after + accuracy / 2 + 1e-9) << "accuracy " << accuracy;
  }
  double before = time_of_day_ms() / 1000.0;
  double milliseconds = timer_double(0.001);
  EXPECT_GE(milliseconds, before);
  EXPECT_GE(milliseconds, 45296.789);
  EXPECT_EQ(load_acquire(PendingError), 0);
}

TEST(TimerFunction, AccuracyOfZeroOrLessIsIllegalFunctionCall) {
  error_clear();
  for (double accuracy : {0.0, -1.0, -0.0001, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_EQ(timer_double(accuracy), 0.0) << accuracy;
    EXPECT_EQ(load_acquire(PendingError), 5) << accuracy;
    EXPECT_EQ(load_acquire(EventFlag), 1) << accuracy;
    error_clear();
  }
}

TEST(TimerFunction, ReturnsZeroWhileAnErrorIsPending) {
  TimeOfDayOverride base(45296789);
  error_raise(7);
  EXPECT_EQ(timer_single(), 0.0f);
  EXPECT_EQ(timer_double(0.001), 0.0);
  EXPECT_EQ(timer_double(0), 0.0);
  EXPECT_EQ(load_acquire(PendingError), 7) << "the first error of a statement wins";
  error_clear();
}

// ---- TimerThread ------------------------------------------------------------------------

namespace {

// Zeroes every record; only while no timer thread runs.
void timer_records_clear() {
  for (int32_t i = 0; i < TimerCount; ++i) {
    TimerRecord& r = TimerTable[i];
    r.in_use = 0;
    r.handler = 0;
    r.argument = 0;
    store_release(r.state, 0);
    store_release(r.pending, TIMER_IDLE);
    r.interval = 0;
    r.last_firing = 0;
  }
}

// Fills a record and switches it on last, as a timer statement would.
void timer_enable(int32_t i, double interval, double last_firing = 0) {
  TimerRecord& r = TimerTable[i];
  r.in_use = 1;
  r.handler = 1;
  r.interval = interval;
  r.last_firing = last_firing;
  store_release(r.pending, TIMER_IDLE);
  timer_switch(i, 1);
}

bool fired(int32_t i) { return load_acquire(TimerTable[i].pending) == TIMER_FIRED; }

// What the dispatcher does once it has delivered a trap.
void deliver(int32_t i) {
  store_release(EventFlag, 0);
  store_release(TimerTable[i].pending, TIMER_IDLE);
}

class TimerThreadTest : public testing::Test {
 protected:
  std::thread thread;

  void SetUp() override {
    timer_records_clear();
    store_release(StopRequest, 0);
    store_release(ThreadsDone, 0);
    store_release(EventFlag, 0);
    thread = std::thread(timer_thread);
  }

  void TearDown() override {
    if (thread.joinable()) stop();
    timer_records_clear();
    store_release(StopRequest, 0);
    store_release(ThreadsDone, 0);
    store_release(EventFlag, 0);
  }

  void stop() {
    store_release(StopRequest, 1);
    timer_wake();
    ASSERT_TRUE(wait_until([] { return (load_acquire(ThreadsDone) & 2) != 0; }));
    thread.join();
  }
};

}  // namespace

TEST_F(TimerThreadTest, ArmsATimerThenFiresItOneIntervalLater) {
  double enabled = now_seconds();
  timer_enable(0, 0.05);
  ASSERT_TRUE(wait_until([] { return fired(0); }));
  double first_seen = now_seconds();
  EXPECT_EQ(load_acquire(EventFlag), 1);
  double first = TimerTable[0].last_firing;
  EXPECT_GE(first_seen - enabled, 0.04) << "the first round only arms the timer";
  EXPECT_GE(first, enabled + 0.04);

  deliver(0);
  ASSERT_TRUE(wait_until([] { return fired(0); }));
  EXPECT_EQ(load_acquire(EventFlag), 1);
  EXPECT_GE(TimerTable[0].last_firing, first + 0.05 - 1e-9);
}

TEST_F(TimerThreadTest, TimerThatFellBehindFiresOnceAndKeepsTimeFromNow) {
  double enabled = now_seconds();
  timer_enable(0, 0.05, enabled - 10.0);  // two hundred intervals missed
  ASSERT_TRUE(wait_until([] { return fired(0); }));
  double first = TimerTable[0].last_firing;
  EXPECT_GE(first, enabled - 0.01) << "re-synchronised to the current time";
  EXPECT_LE(first, now_seconds());

  deliver(0);
  ASSERT_TRUE(wait_until([] { return fired(0); }));
  EXPECT_GE(TimerTable[0].last_firing, first + 0.05 - 1e-9)
      << "missed firings are not delivered one by one";
}

TEST_F(TimerThreadTest, LeavesAloneRecordsThatAreNotArmedOrStillPending) {
  stop();  // set the records up while no thread looks, then run one for a while
  timer_table_grow(6);
  struct Case {
    const char* name;
    uint8_t in_use;
    int32_t handler;
    uint8_t state, pending;
  } cases[] = {
      {"not in use", 0, 1, 1, TIMER_IDLE}, {"no handler", 1, 0, 1, TIMER_IDLE},
      {"off", 1, 1, 0, TIMER_IDLE},        {"stopped", 1, 1, 2, TIMER_IDLE},
      {"fired", 1, 1, 1, TIMER_FIRED},     {"being delivered", 1, 1, 1, TIMER_DELIVERING},
  };
  for (int32_t i = 0; i < 6; ++i) {
    TimerRecord& r = TimerTable[i];
    r.in_use = cases[i].in_use;
    r.handler = cases[i].handler;
    r.interval = 0.001;
    r.last_firing = 0.0005;
    store_release(r.pending, cases[i].pending);
    store_release(r.state, cases[i].state);
  }
  store_release(StopRequest, 0);
  store_release(ThreadsDone, 0);
  thread = std::thread(timer_thread);
  sleep_ms(100);
  stop();
  EXPECT_EQ(load_acquire(EventFlag), 0);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(load_acquire(TimerTable[i].pending), cases[i].pending) << cases[i].name;
    EXPECT_EQ(TimerTable[i].last_firing, 0.0005) << cases[i].name;
  }
}

// With no timer armed the thread sleeps until something changes instead of only yielding
// three rounds out of four, so an idle program leaves the processor alone. A thread that
// only yielded would take a whole core while nothing else runs.
TEST_F(TimerThreadTest, SleepsWhileNoTimerIsArmed) {
  std::clock_t cpu_start = std::clock();
  auto wall_start = std::chrono::steady_clock::now();
  sleep_ms(500);
  double cpu = double(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  EXPECT_LT(cpu, wall * 0.25) << "an idle timer thread should not keep a core busy";
}

TEST_F(TimerThreadTest, TableGrowsUnderTheHandshakeWhileTimersFire) {
  timer_enable(0, 0.002);
  int32_t start = TimerCount;  // other tests of this process may have grown it already
  for (int32_t count = start + 1; count <= start + 63; ++count) {
    timer_table_grow(count);
    ASSERT_EQ(TimerCount, count);
    EXPECT_EQ(load_acquire(TimerTableMoving), 0);
    const TimerRecord& kept = TimerTable[0];
    EXPECT_TRUE(kept.in_use == 1 && kept.handler == 1 && kept.interval == 0.002 &&
                load_acquire(kept.state) == 1)
        << "record 0 lost in the move to " << count;
    const TimerRecord& added = TimerTable[count - 1];
    EXPECT_TRUE(added.in_use == 0 && added.handler == 0 && load_acquire(added.state) == 0 &&
                added.last_firing == 0)
        << "record " << count - 1 << " not zeroed";
    if (fired(0)) deliver(0);
    sleep_ms(1);
  }
  // The thread works on the new table: a timer switched on at its far end fires.
  int32_t last = TimerCount - 1;
  timer_enable(last, 0.01);
  ASSERT_TRUE(wait_until([last] { return fired(last); }));
  timer_table_grow(10);
  EXPECT_EQ(TimerCount, start + 63) << "a table never shrinks";
}

// StopRequest as the shutdown makes it, with its wake: the thread, asleep with no timer
// armed, ends at once.
TEST_F(TimerThreadTest, StopRequestEndsTheThreadWithBitOneOfThreadsDone) {
  sleep_ms(20);  // asleep by now
  store_release(StopRequest, 1);
  timer_wake();
  ASSERT_TRUE(wait_until([] { return load_acquire(ThreadsDone) != 0; }));
  thread.join();
  EXPECT_EQ(load_acquire(ThreadsDone), 2);
}

TEST(TimerTableGrow, DoesNotWaitWhenNoTimerThreadRuns) {
  int32_t count = TimerCount + 3;
  timer_table_grow(count);  // would hang if it waited for an answer
  EXPECT_EQ(TimerCount, count);
  EXPECT_EQ(load_acquire(TimerTableMoving), 0);
}
