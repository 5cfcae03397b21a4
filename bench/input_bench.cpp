// The cost of checking one keystroke in INPUT: the line check (split the 200-character line
// into fields, check and store only the last field) with 1 field against 50 fields,
// interleaved in one loop so that both see the same machine load. Earlier fields are never
// checked again, so the "ratio" counters (50 fields / 1 field) should stay near or below 1:
//   ratio_short_last: 49 fields of "abc," and a last field of 4 characters;
//   ratio_long_last:  49 fields of "a," and a last field of 102 characters.
#include "runtime/input/input_internal.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

constexpr int32_t BATCH = 1000;
constexpr int32_t LINE_LENGTH = 200;

BasicString* Variables[INPUT_VARIABLES_MAX + 1];

uint32_t editor_ready() {
  static bool started = false;
  if (!started) {
    string_startup(0, nullptr);
    screen_startup();
    for (int32_t i = 1; i <= 50; ++i) Variables[i] = string_new(0, 0);
    started = true;
  }
  return string_temporary_mark();
}

std::string fields_line(int32_t fields, const std::string& early_field) {
  std::string line;
  for (int32_t i = 1; i < fields; ++i) line += early_field + ",";
  line.resize(LINE_LENGTH, 'z');
  return line;
}

// Makes `line` the working line of an editor with `fields` string variables.
void editor_load(const std::string& line, int32_t fields) {
  InputEditor.count = fields;
  InputEditor.line_mode = 0;
  for (int32_t i = 1; i <= fields; ++i) {
    InputVariableTable[i] = Variables[i];
    InputTypeTable[i] = INPUT_STRING;
  }
  std::memcpy(InputEditor.working, line.data(), line.size());
  InputEditor.working_length = int32_t(line.size());
}

// One batch of keystroke checks on the loaded line.
void check_pass(uint32_t mark) {
  for (int32_t i = 0; i < BATCH; ++i) {
    bool passed = input_line_check();
    benchmark::DoNotOptimize(passed);
    string_release_temporaries(mark, 0);
  }
}

void LineCheck(benchmark::State& state) {
  uint32_t mark = editor_ready();
  int32_t fields = int32_t(state.range(0));
  std::string line = fields_line(fields, "abc");
  for (auto _ : state) {
    editor_load(line, fields);
    check_pass(mark);
  }
  state.SetItemsProcessed(state.iterations() * BATCH);
}
BENCHMARK(LineCheck)->Arg(1)->Arg(50);

void FiftyFieldsAgainstOne(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  uint32_t mark = editor_ready();
  const std::string one = fields_line(1, "");
  const std::string short_last = fields_line(50, "abc");
  const std::string long_last = fields_line(50, "a");
  Clock::duration one_time{}, short_time{}, long_time{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    editor_load(one, 1);
    check_pass(mark);
    auto t1 = Clock::now();
    editor_load(short_last, 50);
    check_pass(mark);
    auto t2 = Clock::now();
    editor_load(long_last, 50);
    check_pass(mark);
    auto t3 = Clock::now();
    one_time += t1 - t0;
    short_time += t2 - t1;
    long_time += t3 - t2;
  }
  state.counters["ratio_short_last"] = double(short_time.count()) / double(one_time.count());
  state.counters["ratio_long_last"] = double(long_time.count()) / double(one_time.count());
  state.SetItemsProcessed(state.iterations() * BATCH * 3);
}
BENCHMARK(FiftyFieldsAgainstOne);

}  // namespace
