// labels: threads
// The main-loop thread: the BIOS tick count it keeps, the handshakes statements rely on
// (MainLoopPause, FrameHold, one-frame requests, SHELL's child wait), the requests that
// end the process through the shutdown sequence, and its sleep while the program sleeps.
// Each scenario runs the real main_loop in a child process, because every one of them ends
// the process.
#include "tests/display/frame_support.h"

#include "runtime/display/display.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/clock.h"
#include "runtime/protocol/idle.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/util/pc_memory.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

TEST(BiosTicks, FollowTheTimeOfDayAt18Point2PerSecond) {
  struct Case {
    uint32_t ms;
    uint32_t ticks;
  } cases[] = {
      {0, 0},               {999, 18},           {1000, 18},
      {54945, 999},         {3600000, 65520},    {43200000, 786240},
      {86399999, 1572479},  // the last millisecond of the day still fits three bytes
      {86400000, 0},        // midnight again
  };
  for (const Case& c : cases)
    EXPECT_EQ(bios_ticks_from_time_of_day(c.ms), c.ticks) << "at " << c.ms << " ms";
}

// The program thread, waking from a key wait the main loop may have slept through too,
// makes the count current itself before it goes on: a PEEK right after sees the time.
TEST(BiosTicks, AreMadeCurrentWhenTheProgramWakes) {
  for (int i = 0; i < 3; ++i) store_relaxed(std::atomic_ref<uint8_t>(DosMemory[0x46C + i]), 0);
  const uint32_t before = bios_ticks_from_time_of_day(time_of_day_ms());
  program_sleep_begin();
  EXPECT_EQ(load_acquire(ProgramAsleep), 1);
  program_sleep_end();
  const uint32_t after = bios_ticks_from_time_of_day(time_of_day_ms());
  uint32_t stored = 0;
  for (int i = 0; i < 3; ++i)
    stored |= uint32_t(std::atomic_ref<uint8_t>(DosMemory[0x46C + i]).load()) << (8 * i);
  EXPECT_TRUE(stored >= before && stored <= after) << stored << " not in " << before << ".." << after;
  EXPECT_EQ(load_acquire(ProgramAsleep), 0);
}

// ---- Scenarios in a child process --------------------------------------------------------

// A failed check names itself on stderr and ends the child with code 10.
void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "failed: %s\n", what);
  std::fflush(stderr);
  _exit(10);
}

template <class Condition>
bool wait_for(Condition condition, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; ++waited) {
    if (condition()) return true;
    platform_sleep_ms(1);
  }
  return condition();
}

// Starts main_loop with the other threads already done, runs the scenario, then asks for
// the close: the child must end with exit code 0 through the shutdown sequence.
[[noreturn]] void main_loop_scenario(void (*scenario)()) {
  store_release(ThreadsDone, 3);
  frame_ring_reset();  // start-up's part that the frame producer needs
  check(platform_thread_start(main_loop_thread), "main_loop started");
  scenario();
  store_release(CloseRequest, 1);
  for (;;) platform_sleep_ms(100);
}

void ticks_scenario() {
  DosMemory[0x46F] = 0xAB;
  uint32_t before = bios_ticks_from_time_of_day(time_of_day_ms());
  check(wait_for([] { return load_acquire(FrameCounter) >= 2; }, 2000), "passes run");
  uint32_t after = bios_ticks_from_time_of_day(time_of_day_ms());
  uint32_t stored = 0;
  for (int i = 0; i < 3; ++i)
    stored |= uint32_t(std::atomic_ref<uint8_t>(DosMemory[0x46C + i]).load()) << (8 * i);
  check(stored >= before && stored <= after, "tick bytes hold the time of day");
  check(DosMemory[0x46F] == 0xAB, "byte 0x46F untouched");
}

void pause_scenario() {
  store_release(MainLoopPause, 1);
  check(wait_for([] { return load_acquire(MainLoopPause) == 2; }, 1000), "pause acknowledged");
  int32_t frames = load_acquire(FrameCounter);
  platform_sleep_ms(150);
  check(load_acquire(FrameCounter) == frames, "no frame opportunity while parked");
  store_release(CloseRequest, 1);
  platform_sleep_ms(100);
  check(load_acquire(StopRequest) == 0, "a parked loop does not shut down");
  store_release(CloseRequest, 0);
  store_release(MainLoopPause, 0);
  check(wait_for([frames] { return load_acquire(FrameCounter) > frames; }, 1000),
        "frames again after release");
}

void frame_hold_scenario() {
  store_release(FrameHold, 1);
  check(wait_for([] { return load_acquire(FrameHold) == 2; }, 1000), "hold acknowledged");
  store_release(FrameHold, 0);
  store_release(AutoDisplay, -1);
  check(wait_for([] { return load_acquire(AutoDisplay) == 0; }, 1000), "one frame served");
  check(load_acquire(FramePassDone) == 1, "frame pass done");
  int32_t frames = load_acquire(FrameCounter);
  int64_t latest = load_acquire(LatestFrameOrder);
  check(wait_for([frames] { return load_acquire(FrameCounter) > frames + 2; }, 1000),
        "frame opportunities go on with automatic display off");
  check(load_acquire(LatestFrameOrder) == latest, "but no frame is made");
  store_release(FrameHold, 1);
  check(wait_for([] { return load_acquire(FrameHold) == 2; }, 1000),
        "a hold is acknowledged with automatic display off");
  store_release(FrameHold, 0);
  store_release(AutoDisplay, 1);
  check(wait_for([latest] { return load_acquire(LatestFrameOrder) > latest + 2; }, 1000),
        "with automatic display on, every opportunity finishes a frame");
}

void child_wait_scenario() {
  check(wait_for([] { return load_acquire(FrameCounter) >= 1; }, 1000), "passes run");
  store_release(ChildProcessWait, 1);
  check(wait_for([] { return load_acquire(ChildProcessWait) == -1; }, 1000), "last frame taken");
  platform_sleep_ms(20);
  int32_t frames = load_acquire(FrameCounter);
  platform_sleep_ms(200);
  check(load_acquire(FrameCounter) == frames, "no frames while the child process runs");
  store_release(ChildProcessWait, 0);
  check(wait_for([frames] { return load_acquire(FrameCounter) > frames; }, 1000),
        "frames again after the child process");
}

void exit_trapped_scenario() {
  store_release(ExitTrapEnabled, 1);
  fetch_or_release(ExitRequest, 1);
  platform_sleep_ms(150);
  check(load_acquire(StopRequest) == 0, "a trapped exit request does not shut down");
  store_release(ExitTrapEnabled, 0);
  check(wait_for([] { return load_acquire(StopRequest) == 1; }, 1000), "untrapped: shutdown");
  check(load_acquire(MainLoopPause) == 2, "MainLoopPause 2 on the way to shutdown");
}

void signal_request_scenario() {
  store_release(ExitTrapEnabled, 1);
  fetch_or_release(ExitRequest, EXIT_REQUEST_SIGNAL);
  check(wait_for([] { return load_acquire(StopRequest) == 1; }, 1000),
        "a request from a signal shuts down although exit is trapped");
  check(load_acquire(MainLoopPause) == 2, "MainLoopPause 2 on the way to shutdown");
}

void close_order_scenario() {
  store_release(ThreadsDone, 0);
  store_release(CloseRequest, 1);
  check(wait_for([] { return load_acquire(EventFlag) == 1; }, 1000), "threads told to stop");
  check(load_acquire(StopRequest) == 1, "StopRequest before EventFlag");
  check(load_acquire(MainLoopPause) == 2, "MainLoopPause 2 on the way to shutdown");
  platform_sleep_ms(100);
  fetch_or_release(ThreadsDone, 1);  // the program thread parks
  platform_sleep_ms(100);            // still waiting for the timer thread
  fetch_or_release(ThreadsDone, 2);
  for (;;) platform_sleep_ms(100);
}

// Puts a page on display while the loop is parked, so that no frame pass reads it half made.
void page_show_parked(bool cursor_visible) {
  store_release(MainLoopPause, 1);
  check(wait_for([] { return load_acquire(MainLoopPause) == 2; }, 1000), "parked");
  screen_fresh();
  ImageRecord* page = text_page_show(80, 25, 16);
  cursor_field_store(page->cursor_visible, cursor_visible ? 1 : 0);
  store_release(MainLoopPause, 0);
}

// The program sleeps in a key wait and nothing on the page blinks: nothing can change, so
// no frame opportunity comes until news does; then one within a frame period, with the
// opportunities slept through counted, so the blink keeps its pace.
void idle_scenario() {
  page_show_parked(false);
  check(wait_for([] { return load_acquire(FrameCounter) >= 4; }, 2000), "passes run");
  program_sleep_begin();
  platform_sleep_ms(100);  // asleep by now
  const int64_t latest = load_acquire(LatestFrameOrder);
  const int32_t frames = load_acquire(FrameCounter);
  platform_sleep_ms(400);
  check(load_acquire(LatestFrameOrder) == latest, "no frame pass while nothing can change");
  program_sleep_end();
  check(wait_for([latest] { return load_acquire(LatestFrameOrder) > latest; }, 1000),
        "a frame pass soon after the program wakes");
  check(load_acquire(FrameCounter) >= frames + 400 / FRAME_PERIOD_MS,
        "the opportunities slept through are counted");
}

// The cursor shows: the loop wakes for its flips only, and each flip comes at its time.
void blink_scenario() {
  page_show_parked(true);
  program_sleep_begin();
  platform_sleep_ms(300);
  const int64_t latest = load_acquire(LatestFrameOrder);
  const int32_t frames = load_acquire(FrameCounter);
  platform_sleep_ms(1000);
  const int32_t counted = load_acquire(FrameCounter) - frames;
  const int64_t passes = load_acquire(LatestFrameOrder) - latest;
  check(counted >= 20 && counted <= 40, "about 30 opportunities a second are counted");
  check(passes >= 2 && passes <= 8, "but only the flips, about 4 a second, are made");
  program_sleep_end();
}

// The close button while the loop sleeps: it wakes and the process ends.
void idle_close_scenario() {
  page_show_parked(false);
  program_sleep_begin();
  platform_sleep_ms(200);
  exit_request_close();
  check(wait_for([] { return load_acquire(StopRequest) == 1; }, 1000), "shutdown at once");
  for (;;) platform_sleep_ms(100);
}

TEST(MainLoop, ServesEveryHandshakeAndEndsThroughTheShutdown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    void (*scenario)();
  } cases[] = {
      {"writes the tick count from the time of day", ticks_scenario},
      {"parks on request and resumes when released", pause_scenario},
      {"serves FrameHold and a one-frame request", frame_hold_scenario},
      {"shows one last frame, then waits for SHELL's child process", child_wait_scenario},
      {"ends on ExitRequest only when not trapped", exit_trapped_scenario},
      {"ends on a signal's ExitRequest even when trapped", signal_request_scenario},
      {"on CloseRequest stops the threads and waits for both", close_order_scenario},
      {"sleeps while the program sleeps and nothing blinks", idle_scenario},
      {"wakes for the blink flips only while the program sleeps", blink_scenario},
      {"wakes for the close button while it sleeps", idle_close_scenario},
  };
  for (const Case& c : cases)
    EXPECT_EXIT(main_loop_scenario(c.scenario), ::testing::ExitedWithCode(0), "") << c.name;
}

}  // namespace
