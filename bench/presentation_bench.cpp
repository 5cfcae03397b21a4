// The cost of a frame-timer tick with nothing new to show, which happens every 8 ms for the
// whole life of the window: display_callback against the frame timer's own check
// (display_has_news), measured in the same run. The "ratio" counter of IdleTickAgainstCheck
// is display_callback time / check time (aim: <= 20: a scan of three slots and a few
// comparisons, no OpenGL call).
#include "runtime/display/display.h"
#include "runtime/display/display_internal.h"
#include "runtime/display/renderer.h"
#include "runtime/input/keyboard.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/frame_slot.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int32_t TICKS = 1024;

// One frame on screen and nothing newer: the state between two produced frames.
void ring_idle() {
  static bool made = false;
  if (made) return;
  made = true;
  frame_ring_reset();
  testkit::frame_slot_place(0, 640, 400, 1, FRAME_SHOWN);
  store_release(FullScreenRequest, -1);
  PresentedFrameOrder = 1;
  RedrawRequest = 0;
}

void check_pass() {
  for (int32_t i = 0; i < TICKS; ++i) benchmark::DoNotOptimize(display_has_news());
}

void idle_pass() {
  for (int32_t i = 0; i < TICKS; ++i) {
    display_callback();
    benchmark::DoNotOptimize(DisplayBusy);
  }
}

void IdleTickAgainstCheck(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ring_idle();
  Clock::duration check_time{}, idle_time{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    check_pass();
    auto t1 = Clock::now();
    idle_pass();
    auto t2 = Clock::now();
    check_time += t1 - t0;
    idle_time += t2 - t1;
  }
  state.counters["ratio"] = double(idle_time.count()) / double(check_time.count());
  state.SetItemsProcessed(state.iterations() * TICKS);
}
BENCHMARK(IdleTickAgainstCheck);

}  // namespace
