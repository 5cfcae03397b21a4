// The program frame, measured whole:
//   StartUpToFirstStatement: a fresh process from fork until the program thread reaches the
//     first statement of the dialogue, against the same for an empty program (its entry
//     steps, then its one statement); interleaved, so both see the same machine load.
//     Counters: dialogue_ms, empty_ms, extra_ms (their difference) and ratio.
//   StatementProtocol: the test every statement ends with when nothing is pending (one load
//     and test of EventFlag), and the whole epilogue (the sweep of temporaries, then that
//     test), each against an empty loop of the same length. Counters: ratio_event_test,
//     ratio_epilogue, and the nanoseconds per statement of each.
//   CpuWhileWaitingInInput: the whole process's CPU time (every thread) while the dialogue
//     waits in its first INPUT for 5 s, headless. Counter: cpu_percent of one core.
//   StarAnswer/n: the dialogue headless, from the Enter that answers the star question with n
//     until the program reaches the next question (the INPUT after "Ker me'g csillagot?"),
//     against the same for the answer 0 in the same run. Counters: answer_ms, zero_ms,
//     answer_cpu_ms (the CPU time of all the child's threads meanwhile, which other load on
//     the machine does not inflate) and peak_rss_mb, the child's peak resident memory at that
//     point (the line of n stars is one string of n bytes, n / 1e6 MB of it).
#include "program/program.h"
#include "runtime/frame/frame.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"
#include "tools/testkit/headless.h"
#include "tools/testkit/headless_measure.h"

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/resource.h>

namespace {

int64_t monotonic_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// LastLineLabel is what the first statement's label prologue writes; the child's main
// thread watches it. A plain aligned double store: read whole on this machine.
double label_now() { return std::atomic_ref<double>(LastLineLabel).load(std::memory_order_acquire); }

void wait_for_first_statement() {
  while (label_now() == 0) sched_yield();
}

void wait_for_label(double label) {
  while (label_now() != label) platform_sleep_ms(1);
}

// An empty program as the translator would compile it: the entry steps, then one END.
void empty_program(int32_t) {
  platform_fpu_extended_precision();
  fpe_handler_install();
  string_temporary_mark();
  chain_receive();
  std::atomic_ref<double>(LastLineLabel).store(1.0, std::memory_order_release);
  for (;;) platform_sleep_ms(1000);
}

template <class F>
double child_measure(void (*program)(int32_t), F in_child) {
  return testkit::headless_measure<1>(program, [&] { return std::array<double, 1>{double(in_child())}; })[0];
}

// Milliseconds from just before the fork until the program's first statement.
double start_up_ms(void (*program)(int32_t)) {
  int64_t before = monotonic_ns();
  double reached = child_measure(program, [] {
    wait_for_first_statement();
    return double(monotonic_ns());
  });
  return (reached - double(before)) / 1e6;
}

void StartUpToFirstStatement(benchmark::State& state) {
  double dialogue = 0, empty = 0;
  for (auto _ : state) {
    empty += start_up_ms(empty_program);
    dialogue += start_up_ms(run_program);
  }
  double n = double(state.iterations());
  state.counters["dialogue_ms"] = dialogue / n;
  state.counters["empty_ms"] = empty / n;
  state.counters["extra_ms"] = (dialogue - empty) / n;
  state.counters["ratio"] = dialogue / empty;
}
BENCHMARK(StartUpToFirstStatement)->Iterations(30)->Unit(benchmark::kMillisecond);

constexpr int32_t STATEMENTS = 1000;

void StatementProtocol(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  static bool started = false;
  if (!started) {
    string_startup(0, nullptr);
    program_enter();
    started = true;
  }
  store_release(EventFlag, 0);
  Clock::duration empty{}, test{}, epilogue{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int32_t i = 0; i < STATEMENTS; ++i) benchmark::DoNotOptimize(i);
    auto t1 = Clock::now();
    for (int32_t i = 0; i < STATEMENTS; ++i) benchmark::DoNotOptimize(program_event_test(i));
    auto t2 = Clock::now();
    for (int32_t i = 0; i < STATEMENTS; ++i) benchmark::DoNotOptimize(program_statement_end(i));
    auto t3 = Clock::now();
    empty += t1 - t0;
    test += t2 - t1;
    epilogue += t3 - t2;
  }
  state.counters["ratio_event_test"] = double(test.count()) / double(empty.count());
  state.counters["ratio_epilogue"] = double(epilogue.count()) / double(empty.count());
  double statements = double(state.iterations()) * STATEMENTS;
  state.counters["ns_event_test"] =
      std::chrono::duration<double, std::nano>(test).count() / statements;
  state.counters["ns_epilogue"] =
      std::chrono::duration<double, std::nano>(epilogue).count() / statements;
  state.SetItemsProcessed(state.iterations() * STATEMENTS);
}
BENCHMARK(StatementProtocol);

double process_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void CpuWhileWaitingInInput(benchmark::State& state) {
  double percent = 0;
  for (auto _ : state) {
    percent = child_measure(run_program, [] {
      wait_for_first_statement();
      platform_sleep_ms(300);  // the prompt is out and INPUT polls for keys
      double cpu = process_cpu_seconds();
      int64_t wall = monotonic_ns();
      platform_sleep_ms(5000);
      return 100.0 * (process_cpu_seconds() - cpu) / (double(monotonic_ns() - wall) / 1e9);
    });
  }
  state.counters["cpu_percent"] = percent;
}
BENCHMARK(CpuWhileWaitingInInput)->Iterations(1)->Unit(benchmark::kMillisecond);

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) * 1024 / 1e6;  // ru_maxrss counts KiB
}

// From the Enter that answers the star question with `count` until the next question's
// INPUT (label 80): the milliseconds, the child's CPU milliseconds, and its peak resident
// memory in MB then.
std::array<double, 3> star_answer(const std::string& count) {
  return testkit::headless_measure<3>(
      run_program,
      [&] {
        wait_for_first_statement();
        testkit::headless_type("Peter\r");
        wait_for_label(15.0);  // the star question
        testkit::headless_type(count);
        int64_t before = monotonic_ns();
        double cpu = process_cpu_seconds();
        testkit::headless_type("\r");
        wait_for_label(80.0);
        return std::array<double, 3>{double(monotonic_ns() - before) / 1e6,
                                     (process_cpu_seconds() - cpu) * 1e3, peak_rss_mb()};
      },
      300000);
}

void StarAnswer(benchmark::State& state) {
  std::string count = std::to_string(state.range(0));
  double answer = 0, cpu = 0, zero = 0, peak = 0;
  for (auto _ : state) {
    zero += star_answer("0")[0];
    std::array<double, 3> measured = star_answer(count);
    answer += measured[0];
    cpu += measured[1];
    peak = measured[2] > peak ? measured[2] : peak;
  }
  double n = double(state.iterations());
  state.counters["answer_ms"] = answer / n;
  state.counters["answer_cpu_ms"] = cpu / n;
  state.counters["zero_ms"] = zero / n;
  state.counters["peak_rss_mb"] = peak;
}
BENCHMARK(StarAnswer)->Arg(1000000)->Arg(100000000)->Arg(1000000000)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
