// labels: threads
// SLEEP as the program thread runs it, with keys typed, a stop requested and events raised
// on another thread: what ends it, what it leaves in the keyboard buffer, and the sign it
// gives a feeder of keys that it waits for one.
#include "runtime/input/input.h"
#include "runtime/platform/platform.h"
#include "tests/input/keyboard_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace keyboard_testing;

namespace {

// Far beyond any SLEEP these tests expect to end: a SLEEP still waiting then never would.
constexpr int32_t NEVER_MS = 10000;

class SleepStatement : public ::testing::Test {
 protected:
  void SetUp() override {
    keyboard_fresh();
    store_release(StopRequest, 0);
    store_release(ProgramAwaitsKey, 0);
  }
  void TearDown() override {
    store_release(StopRequest, 0);
    store_release(EventFlag, 0);
    store_release(PendingError, 0);
  }
};

// SLEEP on a thread of its own, as the program thread would run it.
struct Sleeper {
  std::atomic<bool> done{false};
  std::thread thread;

  Sleeper(int32_t seconds, bool given)
      : thread([this, seconds, given] {
          sleep_statement(seconds, given);
          done.store(true);
        }) {}

  // Whether SLEEP has returned; one still waiting after NEVER_MS is ended with StopRequest
  // so that the test can finish and report it.
  bool returned() {
    for (int32_t waited = 0; !done.load() && waited < NEVER_MS; waited += 2) platform_sleep_ms(2);
    const bool ended = done.load();
    if (!ended) store_release(StopRequest, 1);
    thread.join();
    return ended;
  }
};

// Waits until an untimed SLEEP says it waits for a key with none in the buffer.
bool waits_for_key() {
  for (int32_t waited = 0; waited < NEVER_MS; waited += 1) {
    if (load_acquire(ProgramAwaitsKey) == 1) return true;
    platform_sleep_ms(1);
  }
  return false;
}

void type(int32_t code) {
  key_down(code);
  key_up(code);
}

TEST_F(SleepStatement, AKeyPressedWhileItWaitsEndsItAndStaysInTheBuffer) {
  struct Case {
    const char* what;
    int32_t seconds;
    bool given;
  } cases[] = {
      {"SLEEP", 0, false},
      {"SLEEP 0", 0, true},
      {"SLEEP -3", -3, true},
      {"SLEEP 1000", 1000, true},
  };
  for (const Case& c : cases) {
    keyboard_fresh();
    const bool timed = c.given && c.seconds > 0;
    Sleeper sleeper(c.seconds, c.given);
    if (timed)
      platform_sleep_ms(20);  // under way, most likely; ended by the key either way
    else
      EXPECT_TRUE(waits_for_key()) << c.what;
    type('k');
    EXPECT_TRUE(sleeper.returned()) << c.what;
    EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'k', 0x25}})) << "the key is left, " << c.what;
    EXPECT_EQ(load_acquire(ProgramAwaitsKey), 0) << c.what;
  }
}

TEST_F(SleepStatement, AKeyTypedAheadEndsItAtOnce) {
  type('a');
  type(KEY_F1);
  Sleeper sleeper(0, false);
  EXPECT_TRUE(sleeper.returned());
  EXPECT_EQ(pairs_take(), (std::vector<Pair>{{'a', 0x1E}, {0, 0x3B}}));
  EXPECT_EQ(load_acquire(ProgramAwaitsKey), 0) << "it never waited";
}

TEST_F(SleepStatement, ATimedSleepEndsByItselfAndNeverAsksForAKey) {
  Sleeper sleeper(1, true);
  bool asked = false;
  while (!sleeper.done.load()) {
    asked = asked || load_acquire(ProgramAwaitsKey) != 0;
    platform_sleep_ms(5);
  }
  EXPECT_TRUE(sleeper.returned());
  EXPECT_FALSE(asked) << "a feeder at the end of its keys would have closed the program";
  EXPECT_TRUE(pairs_take().empty());
}

TEST_F(SleepStatement, AStopRequestOrATrappedEventEndsAnUntimedSleep) {
  struct Case {
    const char* what;
    std::function<void()> raise;
  } cases[] = {
      {"StopRequest", [] { store_release(StopRequest, uint8_t(1)); }},
      {"EventFlag", [] { store_release(EventFlag, 1); }},
  };
  for (const Case& c : cases) {
    store_release(StopRequest, 0);
    store_release(EventFlag, 0);
    Sleeper sleeper(0, false);
    EXPECT_TRUE(waits_for_key()) << c.what;
    c.raise();
    EXPECT_TRUE(sleeper.returned()) << c.what;
    EXPECT_EQ(load_acquire(ProgramAwaitsKey), 0) << c.what;
  }
}

TEST_F(SleepStatement, DoesNothingWhileAnErrorIsPending) {
  store_release(PendingError, 5);  // without EventFlag: only the error can end it
  Sleeper sleeper(0, false);
  EXPECT_TRUE(sleeper.returned());
  EXPECT_EQ(load_acquire(ProgramAwaitsKey), 0);
}

}  // namespace
