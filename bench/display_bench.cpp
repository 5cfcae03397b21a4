// Frame production against plain memory operations timed in the same run, on the 80 x 25
// screen in the 8 x 16 font:
// - an unchanged page (discarded), against memcmp of its 4,000 cell bytes plus the 1,024
//   palette bytes, the comparisons it cannot avoid (aim: ratio <= 2);
// - one changed cell, against memcpy of the 1,024,000 bytes of a frame, the copy of the
//   previous frame it starts from (aim: ratio <= 1.5);
// - a full redraw of every cell, in ns per cell.
// The ratio counters are the figures.
#include "runtime/display/display.h"
#include "runtime/display/frame_production.h"
#include "runtime/display/frame_ring.h"
#include "runtime/errors/errors.h"
#include "runtime/screen/frame_handshake.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FRAMES_PER_BATCH = 200;
constexpr size_t CELL_BYTES = 80 * 25 * 2;
constexpr size_t FRAME_BYTES = 640 * 400 * 4;

double nanoseconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::nano>(b - a).count();
}

// SCREEN 0 full of text, one frame of it already made, the renderer keeping nothing.
ImageRecord* display_ready() {
  store_release(PendingError, 0);
  screen_startup();
  frame_ring_reset();
  store_release(FrameHold, 0);
  store_release(AutoDisplay, 1);
  store_release(PreviousFrameValid, 0);
  store_release(FrameCounter, 0);
  ImageRecord* page = load_acquire(DisplayPage.record);
  uint8_t* cells = image_data(page);
  for (size_t i = 0; i < CELL_BYTES; i += 2) {
    cells[i] = uint8_t('!' + (i / 2) % 90);
    cells[i + 1] = uint8_t(1 + (i / 2) % 15);
  }
  produce_frame();
  return page;
}

void BM_UnchangedPage(benchmark::State& state) {
  ImageRecord* page = display_ready();
  std::vector<uint8_t> cells(image_data(page), image_data(page) + CELL_BYTES);
  std::vector<uint8_t> palette(1024);
  std::memcpy(palette.data(), image_palette(page), 1024);
  double frame_ns = 0, baseline_ns = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int n = 0; n < FRAMES_PER_BATCH; ++n) {
      produce_frame();
      benchmark::ClobberMemory();
    }
    auto t1 = Clock::now();
    int differ = 0;
    for (int n = 0; n < FRAMES_PER_BATCH; ++n) {
      differ += std::memcmp(image_data(page), cells.data(), CELL_BYTES) != 0;
      differ += std::memcmp(image_palette(page), palette.data(), 1024) != 0;
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(differ);
    auto t2 = Clock::now();
    frame_ns += nanoseconds(t0, t1);
    baseline_ns += nanoseconds(t1, t2);
  }
  state.counters["ns_per_frame"] = frame_ns / (double(state.iterations()) * FRAMES_PER_BATCH);
  state.counters["ratio"] = frame_ns / baseline_ns;
  if (load_acquire(FrameRing[0].state) == FRAME_WRITING) state.SkipWithError("slot left writing");
}
BENCHMARK(BM_UnchangedPage);

void BM_OneChangedCell(benchmark::State& state) {
  ImageRecord* page = display_ready();
  std::vector<uint8_t> from(FRAME_BYTES, 1), to(FRAME_BYTES);
  double frame_ns = 0, baseline_ns = 0;
  int64_t published_before = load_acquire(LatestFrameOrder);
  uint8_t code = 'A';
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int n = 0; n < FRAMES_PER_BATCH; ++n) {
      image_data(page)[2 * (40 + 80 * 12)] = code = code == 'A' ? 'B' : 'A';
      produce_frame();
      benchmark::ClobberMemory();
    }
    auto t1 = Clock::now();
    for (int n = 0; n < FRAMES_PER_BATCH; ++n) {
      std::memcpy(to.data(), from.data(), FRAME_BYTES);
      benchmark::ClobberMemory();
    }
    auto t2 = Clock::now();
    frame_ns += nanoseconds(t0, t1);
    baseline_ns += nanoseconds(t1, t2);
  }
  state.counters["us_per_frame"] =
      frame_ns / 1000 / (double(state.iterations()) * FRAMES_PER_BATCH);
  state.counters["ratio"] = frame_ns / baseline_ns;
  if (load_acquire(LatestFrameOrder) == published_before) state.SkipWithError("no frame made");
}
BENCHMARK(BM_OneChangedCell)->Unit(benchmark::kMillisecond);

void BM_FullRedraw(benchmark::State& state) {
  display_ready();
  double frame_ns = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int n = 0; n < FRAMES_PER_BATCH; ++n) {
      store_release(PreviousFrameValid, 0);  // what a page rebuild leaves: draw every cell
      produce_frame();
      benchmark::ClobberMemory();
    }
    frame_ns += nanoseconds(t0, Clock::now());
  }
  state.counters["ns_per_cell"] =
      frame_ns / (double(state.iterations()) * FRAMES_PER_BATCH * 80 * 25);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
