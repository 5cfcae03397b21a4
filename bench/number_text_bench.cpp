// Cost of BASIC number texts against one platform "% .6E" formatting of the same values,
// measured in the same run: the ratio formatter / baseline is the figure that matters
// (goal: at most 3). Argument 0 runs everyday values (integers, cents, thirds), argument 1
// random finite bit patterns, whose huge exponents make every decimal formatting slower.
#include "runtime/strings/number_text_internal.h"
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings_internal.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Each sample holds exactly this many values, so `i % VALUE_COUNT` in format_each always indexes
// inside the vector.
constexpr size_t VALUE_COUNT = 4096;

// The fixed seed 7 makes every run format the same values.
std::vector<double> sample_values(int64_t kind) {
  std::mt19937_64 random(7);
  std::vector<double> values;
  while (values.size() < VALUE_COUNT) {
    if (kind == 0) {
      // Kind 0 cycles through three shapes by position: a whole number below 100000, a number with
      // two decimals such as 12345 / 100 = 123.45, and a reciprocal from 1/1 down to 1/1000.
      switch (values.size() % 3) {
        case 0: values.push_back(static_cast<double>(random() % 100000)); break;
        case 1: values.push_back(static_cast<double>(random() % 100000) / 100.0); break;
        default: values.push_back(1.0 / static_cast<double>(1 + random() % 1000)); break;
      }
    } else {
      // Kind 1 reinterprets 64 random bits as a double.
      const double x = std::bit_cast<double>(random());
      // Infinities and NaNs are dropped. The float test also drops doubles too large in magnitude
      // for a float.
      if (std::isfinite(x) && std::isfinite(static_cast<float>(x))) values.push_back(x);
    }
  }
  return values;
}

// Kind 0 narrows the double sample to float. Kind 1 draws its own 32-bit patterns instead, so
// float exponents cover their full range.
std::vector<float> single_values(int64_t kind) {
  std::vector<float> values;
  if (kind == 0) {
    for (double x : sample_values(kind)) values.push_back(static_cast<float>(x));
  } else {
    std::mt19937 random(7);
    while (values.size() < VALUE_COUNT) {
      const float x = std::bit_cast<float>(static_cast<uint32_t>(random()));
      if (std::isfinite(x)) values.push_back(x);
    }
  }
  return values;
}

// Formats the values round-robin, one per iteration.
template <typename Value, typename Format>
void format_each(benchmark::State& state, const std::vector<Value>& values, Format format) {
  size_t i = 0;
  for (auto _ : state) {
    // DoNotOptimize keeps the return value alive. ClobberMemory makes the writes into Out count as
    // observed, so the formatting cannot be dropped.
    benchmark::DoNotOptimize(format(values[i++ % VALUE_COUNT]));
    benchmark::ClobberMemory();
  }
}

// Shared 64-byte output buffer for every formatter in this file.
char Out[64];

void BM_Baseline_snprintf_of_single(benchmark::State& state) {
  format_each(state, single_values(state.range(0)), [](float x) {
    // The space flag reserves a sign position. With six decimals, 0.5 becomes " 5.000000E-01".
    return std::snprintf(Out, sizeof Out, "% .6E", static_cast<double>(x));
  });
}
BENCHMARK(BM_Baseline_snprintf_of_single)->Arg(0)->Arg(1);

void BM_text_format_single(benchmark::State& state) {
  format_each(state, single_values(state.range(0)),
              [](float x) { return text_format_single(x, Out); });
}
BENCHMARK(BM_text_format_single)->Arg(0)->Arg(1);

void BM_Baseline_snprintf_of_double(benchmark::State& state) {
  format_each(state, sample_values(state.range(0)),
              [](double x) { return std::snprintf(Out, sizeof Out, "% .6E", x); });
}
BENCHMARK(BM_Baseline_snprintf_of_double)->Arg(0)->Arg(1);

void BM_text_format_double(benchmark::State& state) {
  format_each(state, sample_values(state.range(0)),
              [](double x) { return text_format_double(x, Out); });
}
BENCHMARK(BM_text_format_double)->Arg(0)->Arg(1);

// The whole STR$: a new temporary string, formatted, released by the statement-end sweep.
template <typename Value, typename Convert>
void convert_each(benchmark::State& state, const std::vector<Value>& values, Convert convert) {
  // Initializes the string heap only on first use, since other benchmarks in the same process may
  // already have done so.
  if (!StringHeap.start) strings_memory_init(STRING_HEAP_INITIAL_SIZE);
  // The mark is taken once. Each conversion's temporaries are released back to it, so the heap
  // does not grow across iterations.
  const uint32_t mark = string_temporary_mark();
  format_each(state, values, [&](Value x) {
    const int32_t length = convert(x)->length;
    string_release_temporaries(mark, 0);
    return length;
  });
}

void BM_text_from_single(benchmark::State& state) {
  convert_each(state, single_values(state.range(0)), text_from_single);
}
BENCHMARK(BM_text_from_single)->Arg(0)->Arg(1);

void BM_text_from_double(benchmark::State& state) {
  convert_each(state, sample_values(state.range(0)), text_from_double);
}
BENCHMARK(BM_text_from_double)->Arg(0)->Arg(1);

void BM_text_format_int32(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<int32_t> values;
  for (size_t i = 0; i < VALUE_COUNT; ++i) values.push_back(static_cast<int32_t>(random()));
  // The int32 values are sign-extended into the int64 formatter.
  format_each(state, values, [](int32_t x) { return text_format_int64(x, Out); });
}
BENCHMARK(BM_text_format_int32);

}  // namespace
