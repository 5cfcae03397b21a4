// labels: threads
// The statement protocol's slow path: service_events (pause, stop, error report) and the
// trap dispatcher.
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/protocol/traps.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// Puts every key and button trap, the input devices and timer record 0 back to start-up's state:
// no handlers, nothing on, nothing pending, and the timer in use but idle.
void trap_tables_reset() {
  for (KeyTrapRecord& r : KeyTrapTable) {
    r.handler = 0;
    store_release(r.state, 0);
    store_release(r.pending, 0);
  }
  for (ButtonTrapRecord& r : ButtonTrapTable) {
    r.handler = 0;
    store_release(r.state, 0);
    store_release(r.pending, 0);
  }
  for (InputDeviceRecord& d : InputDeviceTable) d = {};
  InputDeviceCount = 0;
  TimerRecord& t = TimerTable[0];
  t.in_use = 1;
  t.handler = 0;
  store_release(t.state, 0);
  // The timer's idle value is TIMER_IDLE, not 0, and the dispatch cases compare against it.
  store_release(t.pending, TIMER_IDLE);
}

// Zeroes every flag and counter the slow path reads, so each test starts with nothing pending and
// outside an error handler; boxes are then answered yes and the record of shown boxes is emptied.
void protocol_reset() {
  store_release(EventFlag, 0);
  store_release(PauseFlag, 0);
  store_release(StopRequest, 0);
  store_release(CloseRequest, 0);
  store_release(PendingError, 0);
  RetryStatement = 0;
  ResumeRequest = 0;
  InErrorHandler = 0;
  ErrorSourceLine = 0;
  trap_tables_reset();
  testkit::message_boxes_answer(IDYES);
  testkit::message_boxes_clear();
}

// Waits up to ten seconds for a condition another thread makes true.
template <class Condition>
bool eventually(Condition condition) {
  // 1000 tries 10 ms apart, with one last check after the final sleep.
  for (int i = 0; i < 1000; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

// The threadsafe style runs each death test's child as a fresh run of the test binary instead of a
// plain fork, which matters once threads have been started.
void death_tests_threadsafe() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

void key_trap_set(int record, int32_t handler, uint8_t state, uint8_t pending) {
  KeyTrapTable[record].handler = handler;
  store_release(KeyTrapTable[record].state, state);
  store_release(KeyTrapTable[record].pending, pending);
}

void button_trap_set(int record, int32_t handler, uint8_t state, uint8_t pending) {
  ButtonTrapTable[record].handler = handler;
  store_release(ButtonTrapTable[record].state, state);
  store_release(ButtonTrapTable[record].pending, pending);
}

// `count` input devices; only the last one has button traps (kind 1) when `last_has_buttons`.
void devices_set(int32_t count, bool last_has_buttons) {
  InputDeviceCount = count;
  // Devices are numbered from 1; all get kind 2, then the last is switched to kind 1 when asked.
  for (int32_t d = 1; d <= count; ++d) InputDeviceTable[d].kind = 2;
  if (last_has_buttons) InputDeviceTable[count].kind = 1;
}

// Timer record 0, switched on and fired.
void timer_trap_set(uint8_t in_use, int32_t handler) {
  TimerTable[0].in_use = in_use;
  TimerTable[0].handler = handler;
  // State 1 is on, just as the key cases use 2 for switched off.
  store_release(TimerTable[0].state, 1);
  store_release(TimerTable[0].pending, TIMER_FIRED);
}

}  // namespace

// With EventFlag raised but no pause, stop, error or trap, the call only clears the flag and the
// retry request, and shows no box.
TEST(ServiceEvents, ClearsEventFlagAndRetryWhenNothingIsPending) {
  protocol_reset();
  store_release(EventFlag, 1);
  RetryStatement = 1;
  service_events(4);
  EXPECT_EQ(load_acquire(EventFlag), 0);
  EXPECT_EQ(RetryStatement, 0);
  EXPECT_TRUE(testkit::message_boxes_shown().empty());
}

// service_events runs on its own thread because a pause blocks it; the test waits for the flag to
// clear, allows 50 ms in which the thread must not return, then lifts the pause.
TEST(ServiceEvents, WaitsWhilePausedAndContinuesWhenReleased) {
  protocol_reset();
  store_release(PauseFlag, 1);
  store_release(EventFlag, 1);
  std::atomic<int> returned{0};
  std::thread program([&] {
    service_events(9);
    store_release(returned, 1);
  });
  EXPECT_TRUE(eventually([] { return load_acquire(EventFlag) == 0; }))
      << "the flag is cleared before the pause begins";
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(load_acquire(returned), 0) << "a paused program must wait";
  store_release(PauseFlag, 0);
  EXPECT_TRUE(eventually([&] { return load_acquire(returned) == 1; }))
      << "releasing the pause lets the program go on";
  program.join();
  protocol_reset();
}

// The error is reported with the line passed in and recorded in ErrorSourceLine, and the yes
// answer leaves no close request; the key trap raised with it stays pending until the following
// call delivers it.
TEST(ServiceEvents, ReportsPendingErrorAtTheGivenLineAndContinuesOnYes) {
  protocol_reset();
  store_release(PendingError, 5);
  store_release(EventFlag, 1);
  // A trap waiting at the same boundary is delivered at the next one, not with the error.
  key_trap_set(1, 1, 1, 1);

  service_events(11);
  std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Line:11\nIllegal function call\nContinue?");
  EXPECT_EQ(shown[0].caption, "Unhandled Error #5");
  EXPECT_EQ(ErrorSourceLine, 11);
  EXPECT_EQ(load_acquire(PendingError), 0);
  EXPECT_EQ(load_acquire(EventFlag), 0);
  EXPECT_EQ(load_acquire(CloseRequest), 0);
  EXPECT_EQ(load_acquire(KeyTrapTable[1].pending), 1);

  service_events(12);
  EXPECT_EQ(load_acquire(KeyTrapTable[1].pending), 0);
  protocol_reset();
}

// ResumeRequest is consumed either way; when it was 1, RetryStatement comes out 1 so the statement
// runs again.
TEST(ServiceEvents, ResumeRequestLeftByTheErrorServiceAsksForARetry) {
  struct Case {
    int32_t resume_request, retry;
  } cases[] = {{0, 0}, {1, 1}};
  for (const Case& c : cases) {
    protocol_reset();
    store_release(PendingError, 6);
    ResumeRequest = c.resume_request;
    service_events(3);
    EXPECT_EQ(RetryStatement, c.retry) << "ResumeRequest " << c.resume_request;
    EXPECT_EQ(ResumeRequest, 0) << "ResumeRequest " << c.resume_request;
  }
  protocol_reset();
}

// In every case the thread in service_events must park instead of returning: the child prints
// parked=1 once bit 0 of ThreadsDone is set, while a return would print another line and exit with
// 3, failing the match.
TEST(ServiceEventsDeathTest, StopRequestParksTheProgramThread) {
  death_tests_threadsafe();
  struct Case {
    const char* what;
    bool paused;
    bool stop_before;  // false: StopRequest arrives while the program waits
  } cases[] = {
      {"stop already requested", false, true},
      {"stop while paused", true, false},
      {"stop requested while paused", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          store_release(PauseFlag, c.paused ? 1 : 0);
          store_release(StopRequest, c.stop_before ? 1 : 0);
          store_release(EventFlag, 1);
          std::thread([] {
            service_events(5);
            std::fprintf(stderr, "service_events returned\n");
            std::_Exit(3);
          }).detach();
          if (!c.stop_before) {
            // Long enough for the thread to be waiting in the pause before the stop arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            store_release(StopRequest, 1);
          }
          eventually([] { return (load_acquire(ThreadsDone) & 1) != 0; });
          std::fprintf(stderr, "parked=%d\n", load_acquire(ThreadsDone) & 1);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "^parked=1\n$")
        << c.what;
  }
}

// A trap is delivered, its pending count dropping to 0 or the timer going back to TIMER_IDLE, only
// when it has a handler, is on, and no error handler is running; key record 0 never is, a timer
// also needs in_use, and button traps need some device of kind 1.
TEST(DispatchTrappedEvents, DeliversOnlyTrapsThatHaveAHandlerAndAreOn) {
  struct Case {
    const char* what;
    void (*arrange)();
    // The field checked after dispatch, and below it the value it must then hold.
    std::atomic<uint8_t>* pending;
    uint8_t expected;
  } cases[] = {
      {"key trap without a handler", [] { key_trap_set(1, 0, 1, 2); }, &KeyTrapTable[1].pending, 2},
      {"key trap with a handler: every occurrence", [] { key_trap_set(31, 4, 1, 3); },
       &KeyTrapTable[31].pending, 0},
      {"key trap switched off", [] { key_trap_set(2, 4, 2, 1); }, &KeyTrapTable[2].pending, 1},
      {"key record 0 is never delivered", [] { key_trap_set(0, 4, 1, 1); },
       &KeyTrapTable[0].pending, 1},
      {"nothing while an error handler runs",
       [] {
         InErrorHandler = 1;
         key_trap_set(3, 4, 1, 1);
       },
       &KeyTrapTable[3].pending, 1},
      {"button trap without a handler",
       [] {
         devices_set(1, 1);
         button_trap_set(255, 0, 1, 1);
       },
       &ButtonTrapTable[255].pending, 1},
      {"button of the first device with button traps",
       [] {
         devices_set(2, 1);
         button_trap_set(7, 9, 1, 2);
       },
       &ButtonTrapTable[7].pending, 0},
      {"button of a device without button traps",
       [] {
         devices_set(1, 0);
         button_trap_set(7, 9, 1, 1);
       },
       &ButtonTrapTable[7].pending, 1},
      {"fired timer without a handler", [] { timer_trap_set(1, 0); }, &TimerTable[0].pending,
       TIMER_FIRED},
      {"fired timer with a handler", [] { timer_trap_set(1, 2); }, &TimerTable[0].pending,
       TIMER_IDLE},
      {"fired timer not in use", [] { timer_trap_set(0, 2); }, &TimerTable[0].pending,
       TIMER_FIRED},
  };
  for (const Case& c : cases) {
    protocol_reset();
    c.arrange();
    dispatch_trapped_events();
    EXPECT_EQ(load_acquire(*c.pending), c.expected) << c.what;
  }
  // Leaves the tables clean for later tests.
  protocol_reset();
}
