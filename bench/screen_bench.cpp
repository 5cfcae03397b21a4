// The text screen's hot paths against plain memory operations timed in the same run:
// PRINT of 80-character lines on the 80 x 25 screen where every line scrolls (baseline: one
// scroll's block move of 24 x 80 cells plus a 2-byte store per character), and CLS of the
// whole page (baseline: a memset of its 4,000 bytes). The ratio counters are the figures.
// PrintLongLine/n: one PRINT of n stars from the window's last row (each row of it would
// scroll), against one plain pass over the same n bytes (memchr) and against the same PRINT
// taken character by character. ns_per_char and ratio must not grow with n.
#include "runtime/errors/errors.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LINE = 80;
constexpr int LINES_PER_BATCH = 12500;  // 1,000,000 characters
constexpr int CLS_PER_BATCH = 1000;

double nanoseconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::nano>(b - a).count();
}

void screen_ready() {
  store_release(PendingError, 0);
  screen_startup();
}

void BM_PrintScrollingLines(benchmark::State& state) {
  screen_ready();
  ImageRecord* page = WritePage.record;
  page->cursor_row = 24;  // the window's last row: every line's new line scrolls
  uint8_t line[LINE];
  for (int i = 0; i < LINE; ++i) line[i] = uint8_t('A' + i % 26);

  std::vector<uint8_t> cells(80 * 25 * 2, 0);
  double print_ns = 0, baseline_ns = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int n = 0; n < LINES_PER_BATCH; ++n) print_text(line, LINE, true);
    auto t1 = Clock::now();
    for (int n = 0; n < LINES_PER_BATCH; ++n) {
      std::memmove(cells.data(), cells.data() + 160, 24 * 80 * 2);
      uint8_t* row = cells.data() + 23 * 160;
      for (int c = 0; c < LINE; ++c) {
        uint16_t cell = uint16_t(line[c] | 0x0700);
        std::memcpy(row + 2 * c, &cell, 2);
        benchmark::ClobberMemory();
      }
    }
    benchmark::DoNotOptimize(cells.data());
    auto t2 = Clock::now();
    print_ns += nanoseconds(t0, t1);
    baseline_ns += nanoseconds(t1, t2);
  }
  double chars = double(state.iterations()) * LINES_PER_BATCH * LINE;
  state.counters["ns_per_char"] = print_ns / chars;
  state.counters["baseline_ns_per_char"] = baseline_ns / chars;
  state.counters["ratio"] = print_ns / baseline_ns;
  if (page->cursor_row != 24) state.SkipWithError("the cursor left the window's last row");
}
BENCHMARK(BM_PrintScrollingLines)->Unit(benchmark::kMillisecond);

void BM_ClsTextPage(benchmark::State& state) {
  screen_ready();
  uint8_t* cells = image_data(WritePage.record);
  std::vector<uint8_t> plain(4000);
  double cls_ns = 0, baseline_ns = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int n = 0; n < CLS_PER_BATCH; ++n) {
      cls(0, 0, 0);
      benchmark::ClobberMemory();
    }
    auto t1 = Clock::now();
    for (int n = 0; n < CLS_PER_BATCH; ++n) {
      std::memset(plain.data(), n & 0xFF, plain.size());
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(plain.data());
    auto t2 = Clock::now();
    cls_ns += nanoseconds(t0, t1);
    baseline_ns += nanoseconds(t1, t2);
  }
  benchmark::DoNotOptimize(cells);
  double calls = double(state.iterations()) * CLS_PER_BATCH;
  state.counters["ns_per_cls"] = cls_ns / calls;
  state.counters["baseline_ns"] = baseline_ns / calls;
  state.counters["ratio"] = cls_ns / baseline_ns;
}
BENCHMARK(BM_ClsTextPage)->Unit(benchmark::kMicrosecond);

void BM_PrintLongLine(benchmark::State& state) {
  screen_ready();
  ImageRecord* page = WritePage.record;
  const size_t n = size_t(state.range(0));
  std::vector<uint8_t> stars(n, '*');
  double print_ns = 0, pass_ns = 0, one_by_one_ns = 0;
  for (auto _ : state) {
    page->cursor_row = 24;
    page->cursor_column = 1;
    auto t0 = Clock::now();
    print_text(stars.data(), int32_t(n), true);
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(std::memchr(stars.data(), '\n', n));
    auto t2 = Clock::now();
    PrintCharacterByCharacter = 1;
    page->cursor_row = 24;
    print_text(stars.data(), int32_t(n), true);
    PrintCharacterByCharacter = 0;
    auto t3 = Clock::now();
    print_ns += nanoseconds(t0, t1);
    pass_ns += nanoseconds(t1, t2);
    one_by_one_ns += nanoseconds(t2, t3);
  }
  double chars = double(state.iterations()) * double(n);
  state.counters["ns_per_char"] = print_ns / chars;
  state.counters["pass_ns_per_char"] = pass_ns / chars;
  state.counters["ratio"] = print_ns / pass_ns;
  state.counters["one_by_one_ns_per_char"] = one_by_one_ns / chars;
  state.counters["speedup"] = one_by_one_ns / print_ns;
}
BENCHMARK(BM_PrintLongLine)->Arg(100000)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

}  // namespace
