// System allocations of the real dialogue, statement by statement: the compiled program runs
// headless with its real threads, and a script answers it round after round of the star
// loop. Only the program thread's allocations count (the frame producer and the script
// allocate on their own schedule, and no statement waits for them).
//   StarLoop: from INPUT n waiting for its answer (label 15) to the same a round later: the
//     answer 3, INPUT n ends; s$ = ""; s$ = STRING$(n, "*"); PRINT s$; PRINT at label 70;
//     INPUT a$ at label 80, answered "i"; the IF at label 90 goes back to label 15, whose
//     INPUT n makes its entry. Seven statements, two of them INPUT. Counters:
//     allocs_per_statement and allocs_per_input over the rounds after the first, and
//     allocs_to_first_input: the program thread's from its start until the first INPUT
//     waits for the name.
#include "bench/allocation_count.h"
#include "program/program.h"
#include "runtime/input/input.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/headless.h"
#include "tools/testkit/headless_measure.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace {

constexpr int ROUNDS = 20;
constexpr int STATEMENTS_PER_ROUND = 7;
constexpr int INPUTS_PER_ROUND = 2;

// What the program thread saw at its last pass through INPUT's key wait: the statement's
// label and its own allocation count so far. Writer: the program thread (the count first,
// then the label, release). Reader: the script (acquire on the label).
std::atomic<uint64_t> WaitAllocations{0};
std::atomic<double> WaitLabel{0};

void wait_pass_record() {
  store_relaxed(WaitAllocations, thread_allocations_now());
  store_release(WaitLabel, LastLineLabel);
}

// Waits until INPUT waits in the statement with `label`; returns the program thread's
// allocations at that moment (waiting itself allocates nothing).
uint64_t input_reached(double label) {
  testkit::headless_wait([&] { return load_acquire(WaitLabel) == label; },
                         "INPUT at label " + std::to_string(label));
  return load_relaxed(WaitAllocations);
}

// One round of the star loop, from INPUT n waiting to INPUT n waiting again; returns the
// program thread's allocations at the end.
uint64_t star_round() {
  testkit::headless_type("3\r");
  input_reached(80.0);
  testkit::headless_type("i\r");
  return input_reached(15.0);
}

void StarLoop(benchmark::State& state) {
  std::array<double, 2> measured{};
  InputWaitHook = wait_pass_record;  // the forked child inherits it
  for (auto _ : state) {
    measured = testkit::headless_measure<2>(
        run_program,
        [] {
          uint64_t at_first_input = input_reached(1.0);
          testkit::headless_type("Peter\r");
          input_reached(15.0);
          uint64_t start = star_round();  // a first round may obtain what later ones reuse
          uint64_t end = start;
          for (int round = 0; round < ROUNDS; ++round) end = star_round();
          return std::array<double, 2>{double(at_first_input), double(end - start)};
        },
        120000);
  }
  InputWaitHook = nullptr;
  state.counters["allocs_to_first_input"] = measured[0];
  state.counters["allocs_per_statement"] = measured[1] / (ROUNDS * STATEMENTS_PER_ROUND);
  state.counters["allocs_per_input"] = measured[1] / (ROUNDS * INPUTS_PER_ROUND);
}
BENCHMARK(StarLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
