// String memory under the dialogue's statement shapes: system allocations per statement in
// steady state (counted by replacing malloc in this binary; must be 0), time per statement
// against a std::string baseline, and take-over assignment at 16 bytes against 1 MiB (the
// ratio shows whether characters are copied).
#include "bench/allocation_count.h"
#include "runtime/strings/strings.h"
#include "runtime/strings/strings_internal.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

constexpr int WARM_UP_STATEMENTS = 20000;

// The dialogue's variables in a string memory of the start-up sizes.
struct Dialogue {
  BasicString* name;
  BasicString* stars;
  BasicString* answer;
  uint32_t mark;
};

Dialogue dialogue_start() {
  static bool started = false;
  if (started) strings_memory_discard();
  started = true;
  strings_memory_init(STRING_HEAP_INITIAL_SIZE);
  Dialogue d{string_new(0, 0), string_new(0, 0), string_new(0, 0), string_temporary_mark()};
  string_assign(d.name, string_from_text("Kovacs Bela"));
  string_assign(d.answer, string_from_text("n"));
  string_release_temporaries(d.mark, 0);
  return d;
}

// Runs `statement` to a steady state, then times it and reports the system allocations
// each statement made after warm-up.
template <class Statement>
void statement_benchmark(benchmark::State& state, Statement statement) {
  for (int i = 0; i < WARM_UP_STATEMENTS; ++i) statement();
  uint64_t before = allocations_now();
  for (auto _ : state) statement();
  uint64_t made = allocations_now() - before;
  state.counters["allocs_per_statement"] =
      benchmark::Counter(double(made) / double(state.iterations()));
}

// name$ = "..." (a literal copied over a variable) and the statement-end sweep.
void BM_AssignLiteral(benchmark::State& state) {
  Dialogue d = dialogue_start();
  statement_benchmark(state, [&] {
    string_assign(d.name, string_from_bytes("Kovacs Bela", 11));
    string_release_temporaries(d.mark, 0);
  });
}
BENCHMARK(BM_AssignLiteral);

// s$ = STRING$(n, "*"): a new temporary taken over by the variable.
void BM_StringRepeat(benchmark::State& state) {
  Dialogue d = dialogue_start();
  int32_t n = int32_t(state.range(0));
  statement_benchmark(state, [&] {
    string_assign(d.stars, string_repeat(n, '*'));
    string_release_temporaries(d.mark, 0);
  });
}
BENCHMARK(BM_StringRepeat)->Arg(5)->Arg(80)->Arg(5000);

// IF a$ = "i" THEN ...: the comparison passed through the sweep.
void BM_CompareLiteral(benchmark::State& state) {
  Dialogue d = dialogue_start();
  statement_benchmark(state, [&] {
    int32_t taken = string_release_temporaries(d.mark, string_equal(d.answer, string_from_bytes("i", 1)));
    benchmark::DoNotOptimize(taken);
  });
}
BENCHMARK(BM_CompareLiteral);

// PRINT "Udvozlom "; name$: each item copied into a new string, used, and released.
void BM_PrintItems(benchmark::State& state) {
  Dialogue d = dialogue_start();
  statement_benchmark(state, [&] {
    for (BasicString* value : {string_from_bytes("Udvozlom ", 9), d.name}) {
      BasicString* item = string_new(0, 0);
      string_assign(item, value);
      benchmark::DoNotOptimize(item->chars[0]);
      string_release(item);
    }
    string_release_temporaries(d.mark, 0);
  });
}
BENCHMARK(BM_PrintItems);

// Baseline: the same STRING$ statement with std::string.
void BM_BaselineStdStringRepeat(benchmark::State& state) {
  std::string stars;
  size_t n = size_t(state.range(0));
  statement_benchmark(state, [&] {
    stars = std::string(n, '*');
    benchmark::DoNotOptimize(stars.data());
  });
}
BENCHMARK(BM_BaselineStdStringRepeat)->Arg(5)->Arg(80)->Arg(5000);

// One take-over statement: a fresh variable takes over a new temporary of `length` bytes,
// then is released, so every round starts from the same heap.
void take_over_once(uint32_t length) {
  BasicString* v = string_new(0, 0);
  string_assign(v, string_new(length, 1));
  benchmark::DoNotOptimize(v->chars);
  string_release(v);
}

void BM_TakeOver(benchmark::State& state) {
  dialogue_start();
  uint32_t length = uint32_t(state.range(0));
  for (auto _ : state) take_over_once(length);
}
BENCHMARK(BM_TakeOver)->Arg(16)->Arg(1 << 20);

// Both sizes timed in the same run; ratio = time at 1 MiB / time at 16 bytes.
void BM_TakeOverRatio(benchmark::State& state) {
  dialogue_start();
  constexpr int BATCH = 2000;
  double small_ns = 0, large_ns = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < BATCH; ++i) take_over_once(16);
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < BATCH; ++i) take_over_once(1 << 20);
    auto t2 = std::chrono::steady_clock::now();
    small_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    large_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  double statements = double(state.iterations()) * BATCH;
  state.counters["ns_16B"] = small_ns / statements;
  state.counters["ns_1MiB"] = large_ns / statements;
  state.counters["ratio_1MiB_to_16B"] = large_ns / small_ns;
}
BENCHMARK(BM_TakeOverRatio);

}  // namespace
