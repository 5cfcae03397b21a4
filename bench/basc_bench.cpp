// basc, measured:
//   FrontEnd/10000/depth: basc's own work, from reading a 10,000-line program to the C++ it
//     emits, in-process: with expressions as short as typical programs have them (depth 1) and
//     with deeply nested ones (depth 3). Counters: lines_per_s, ms.
//   Driver/1000: the whole `basc PROG.bas` of a 1,000-line program against the C++ compiler
//     alone compiling and linking the same generated file with the same flags, interleaved,
//     the best of three each. Counters: basc_s, cxx_s, ratio.
//   Kernel/<name>: a kernel written in BASIC, compiled by basc and run as a program, against
//     the same algorithm written plainly in C++ in this process, and against the same BASIC
//     under PC-BASIC (a GW-BASIC emulator) when it is installed. A program's time is its
//     whole run less that of an empty compiled program (start-up and shut-down), the best of
//     three. Counters: basic_ms, cxx_ms, ratio (BASIC over C++), pcbasic_ratio (PC-BASIC's
//     time per step over the compiled program's). A kernel of procedure calls also counts
//     calls_per_s, the compiled program's calls per second;
//     the file kernels write and read back 100,000 lines (PRINT # and LINE INPUT #) and
//     write 100,000 PRINT # USING lines, against stdio doing the same.
#include "basc/driver/front_end.h"
#include "basc/driver/toolchain.h"
#include "tests/basc/program_generator.h"
#include "tools/testkit/child_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double seconds_now() { return double(testkit::now_ms()) / 1000.0; }

std::string work_folder() {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/basc-bench.XXXXXX";
    folder = mkdtemp(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
  }
  return folder;
}

void file_write(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

size_t line_count(const std::string& text) { return size_t(std::count(text.begin(), text.end(), '\n')); }

// A program of at least `lines` lines, of every statement form; `depth` bounds the nesting
// of its expressions (1: as typical programs have them; 3: a stress test).
std::string program_of_lines(size_t lines, int depth = 1) {
  int statements = int(lines / 2);
  std::string text;
  do {
    text = program_generator::Generator(lines, depth).program(statements);
    statements += int(lines / 16);
  } while (line_count(text) < lines);
  return text;
}

// Arguments: the lines, and the nesting of expressions.
void FrontEnd(benchmark::State& state) {
  const std::string text = program_of_lines(size_t(state.range(0)), int(state.range(1)));
  const size_t lines = line_count(text);
  double total = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    const double start = seconds_now();
    Compilation c = compile_source("big.bas", text, Dialect::QBASIC);
    total += seconds_now() - start;
    ++runs;
    if (!c.ok) state.SkipWithError("the program did not compile");
    benchmark::DoNotOptimize(c.cpp.data());
  }
  state.counters["lines"] = double(lines);
  state.counters["ms"] = total / double(runs) * 1000;
  state.counters["lines_per_s"] = double(lines) * double(runs) / total;
}
BENCHMARK(FrontEnd)->Args({10000, 1})->Args({10000, 3})->Unit(benchmark::kMillisecond)->Iterations(5);

// Runs a command, returning its wall time in seconds (or -1 when it failed).
double timed_run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                 const std::string& input = "") {
  const double start = seconds_now();
  testkit::PipedRun run = testkit::child_run_piped(argv, env, input, 600000);
  const double took = seconds_now() - start;
  if (!run.end.exited || run.end.code != 0) {
    std::fprintf(stderr, "%s failed:\n%s%s\n", argv[0].c_str(), run.output.c_str(), run.errors.c_str());
    return -1;
  }
  return took;
}

void Driver(benchmark::State& state) {
  const std::string folder = work_folder();
  const std::string source = folder + "/driver.bas";
  const std::string text = program_of_lines(size_t(state.range(0)));
  file_write(source, text);
  Compilation c = compile_source(source, text, Dialect::QBASIC);
  file_write(folder + "/driver.cpp", c.cpp);
  Toolchain toolchain;
  std::string error;
  if (!toolchain_load(BASC_PATH, &toolchain, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The compiler's own command: what toolchain_build runs.
  std::vector<std::string> cxx{toolchain.compiler};
  for (const std::string& f : toolchain.compile_flags) cxx.push_back(f);
  for (const std::string& i : toolchain.include_directories) cxx.push_back("-I" + i);
  cxx.insert(cxx.end(), {"-x", "c++", folder + "/driver.cpp", "-x", "none"});
  for (const std::string& l : toolchain.libraries) cxx.push_back(l);
  for (const std::string& l : toolchain.link_flags) cxx.push_back(l);
  cxx.insert(cxx.end(), {"-o", folder + "/driver_cxx"});
  double best_basc = 1e9, best_cxx = 1e9;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      best_basc = std::min(best_basc, timed_run({BASC_PATH, source, "-o", folder + "/driver_basc"}));
      best_cxx = std::min(best_cxx, timed_run(cxx));
    }
  }
  state.counters["lines"] = double(line_count(text));
  state.counters["basc_s"] = best_basc;
  state.counters["cxx_s"] = best_cxx;
  state.counters["ratio"] = best_basc / best_cxx;
}
BENCHMARK(Driver)->Arg(1000)->Unit(benchmark::kSecond)->Iterations(1);

// ---- Kernels ----------------------------------------------------------------------------------
// Each kernel's BASIC is written so that GW-BASIC runs it too (line numbers, INTEGER loop
// counters); {R} is the number of rounds.

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

struct Kernel {
  const char* name;
  std::string basic;       // with {R}
  int64_t rounds;          // for the compiled program and the C++
  int64_t pcbasic_rounds;  // PC-BASIC is slower: fewer rounds, compared per round
  double (*cxx)(int64_t rounds);
};

double kernel_single(int64_t rounds) {
  float x = 0;
  for (int64_t r = 0; r < rounds; ++r)
    for (int32_t i = 1; i <= 10000; ++i) x = x * 0.999f + 1.5f;
  return x;
}

double kernel_integer(int64_t rounds) {
  int16_t c = 0;
  for (int64_t r = 0; r < rounds; ++r)
    for (int16_t i = 1; i <= 30000; ++i)
      if (i % 3 == 0 || i % 5 == 0) c = int16_t((c + 1) % 10000);
  return c;
}

double kernel_strings(int64_t rounds) {
  std::string s;
  size_t total = 0;
  for (int64_t r = 0; r < rounds; ++r) {
    s.clear();
    for (int32_t i = 1; i <= 100000; ++i) s += char(65 + i % 26);
    total += s.size();
    benchmark::DoNotOptimize(s.data());
  }
  return double(total);
}

double kernel_sort(int64_t rounds) {
  std::vector<int16_t> a(3001);
  for (int64_t r = 0; r < rounds; ++r) {
    double s = 12345;
    for (int i = 1; i <= 3000; ++i) {
      s = s * 1103 + 12345;
      s -= double(int64_t(s / 65536)) * 65536;
      a[size_t(i)] = int16_t(s - 32768);
    }
    for (int i = 1; i <= 2999; ++i)
      for (int j = 1; j <= 3000 - i; ++j)
        if (a[size_t(j)] > a[size_t(j + 1)]) std::swap(a[size_t(j)], a[size_t(j + 1)]);
  }
  return a[1];
}

// PRINT USING's lines: the C++ side formats the same fields with stdio into a sink.
double kernel_using(int64_t rounds) {
  static FILE* sink = std::fopen("/dev/null", "w");
  int64_t lines = 0;
  for (int64_t r = 0; r < rounds; ++r)
    for (int32_t i = 1; i <= 10000; ++i) {
      std::fprintf(sink, "%8.2f %-4s $%9.2f\n", double(float(i) / 7.0f), "ab", double(float(i) * 3.5f));
      ++lines;
    }
  std::fflush(sink);
  return double(lines);
}

// A file of 100,000 lines written with PRINT # and read back with LINE INPUT #: the C++
// side writes the same bytes with stdio and reads them back with fgets.
double kernel_file_lines(int64_t rounds) {
  const std::string path = work_folder() + "/cxx_lines.txt";
  int64_t count = 0;
  char line[256];
  for (int64_t r = 0; r < rounds; ++r) {
    FILE* out = std::fopen(path.c_str(), "wb");
    for (int32_t i = 1; i <= 100000; ++i) std::fprintf(out, "line %d \r\n", i);
    std::fclose(out);
    FILE* in = std::fopen(path.c_str(), "rb");
    count = 0;
    while (std::fgets(line, sizeof line, in)) ++count;
    std::fclose(in);
  }
  return double(count);
}

// 100,000 PRINT # USING lines to a file; the C++ side formats them with stdio into a file.
double kernel_file_using(int64_t rounds) {
  const std::string path = work_folder() + "/cxx_using.txt";
  for (int64_t r = 0; r < rounds; ++r) {
    FILE* out = std::fopen(path.c_str(), "wb");
    for (int32_t i = 1; i <= 100000; ++i)
      std::fprintf(out, "%8.2f %-4s $%9.2f\r\n", double(float(i) / 7.0f), "ab", double(float(i) * 3.5f));
    std::fclose(out);
  }
  return double(rounds);
}

std::string data_items() {
  std::string items;
  for (int i = 0; i < 1000; ++i) items += (i % 10 == 0 ? "\n" + std::to_string(1000 + i / 10) + " DATA " : ", ") +
                                          std::to_string((i * 7919) % 1000) + "." + std::to_string(i % 100);
  return items;
}

const std::vector<std::string>& data_texts() {
  static std::vector<std::string> texts;
  if (texts.empty())
    for (int i = 0; i < 1000; ++i) texts.push_back(std::to_string((i * 7919) % 1000) + "." + std::to_string(i % 100));
  return texts;
}

double kernel_read(int64_t rounds) {
  double t = 0;
  for (int64_t r = 0; r < rounds; ++r)
    for (const std::string& item : data_texts()) t += float(std::strtod(item.c_str(), nullptr));
  return t;
}

// The same recursion as the BASIC FUNCTION: one call per node of the tree of Fib(25).
[[gnu::noinline]] int32_t fibonacci(int16_t n) { return n < 2 ? n : fibonacci(int16_t(n - 1)) + fibonacci(int16_t(n - 2)); }

double kernel_recursion(int64_t rounds) {
  volatile int16_t n = 25;
  int64_t t = 0;
  for (int64_t r = 0; r < rounds; ++r) t += fibonacci(n);
  return double(t);
}

// The calls one round of a kernel of procedure calls makes: Fib(25) calls itself 242,785
// times in all.
struct KernelCalls {
  const char* kernel;
  double calls_per_round;
};
constexpr KernelCalls KERNEL_CALLS[] = {{"recursive_function", 242785}};

std::vector<Kernel> kernels() {
  return {
      {"single_arithmetic",
       "10 X! = 0\n20 FOR R% = 1 TO {R}: FOR I% = 1 TO 10000\n30 X! = X! * .999 + 1.5\n40 NEXT I%, R%\n"
       "50 PRINT X!\n60 SYSTEM\n",
       4000, 5, kernel_single},
      {"integer_loop",
       "10 C% = 0\n20 FOR R% = 1 TO {R}: FOR I% = 1 TO 30000\n"
       "30 IF I% MOD 3 = 0 OR I% MOD 5 = 0 THEN C% = (C% + 1) MOD 10000\n40 NEXT I%, R%\n50 PRINT C%\n60 SYSTEM\n",
       2000, 1, kernel_integer},
      {"string_concatenation",
       "10 FOR R% = 1 TO {R}: S$ = \"\"\n20 FOR I& = 1 TO 100000: S$ = S$ + CHR$(65 + I& MOD 26): NEXT I&\n"
       "30 NEXT R%\n40 PRINT LEN(S$)\n50 SYSTEM\n",
       100, 0, kernel_strings},
      {"bubble_sort",
       "10 DIM A%(3000)\n20 FOR R% = 1 TO {R}\n30 S# = 12345\n"
       "40 FOR I% = 1 TO 3000: S# = S# * 1103 + 12345: S# = S# - INT(S# / 65536) * 65536: A%(I%) = S# - 32768: NEXT I%\n"
       "50 FOR I% = 1 TO 2999: FOR J% = 1 TO 3000 - I%\n60 IF A%(J%) > A%(J% + 1) THEN SWAP A%(J%), A%(J% + 1)\n"
       "70 NEXT J%, I%\n80 NEXT R%\n90 PRINT A%(1)\n100 SYSTEM\n",
       20, 0, kernel_sort},
      {"read_data",
       "10 FOR R% = 1 TO {R}: RESTORE\n20 FOR I% = 1 TO 1000: READ X: T = T + X: NEXT I%\n30 NEXT R%\n"
       "40 PRINT T\n50 SYSTEM" + data_items() + "\n",
       3000, 5, kernel_read},
      {"print_using",
       "10 FOR R% = 1 TO {R}: FOR I% = 1 TO 10000\n"
       "20 PRINT USING \"#####.## \\  \\ $$#,###.##\"; I% / 7; \"ab\"; I% * 3.5\n30 NEXT I%, R%\n40 SYSTEM\n",
       10, 0, kernel_using},
      {"recursive_function",
       "DECLARE FUNCTION Fib& (n%)\nFOR R% = 1 TO {R}: T& = Fib&(25): NEXT R%\nPRINT T&\nSYSTEM\n"
       "FUNCTION Fib& (n%)\nIF n% < 2 THEN Fib& = n% ELSE Fib& = Fib&(n% - 1) + Fib&(n% - 2)\nEND FUNCTION\n",
       40, 0, kernel_recursion},
      {"file_lines",
       "10 FOR R% = 1 TO {R}: OPEN \"LINES.TXT\" FOR OUTPUT AS #1\n"
       "20 FOR I& = 1 TO 100000: PRINT #1, \"line\"; I&: NEXT I&\n30 CLOSE #1: OPEN \"LINES.TXT\" FOR INPUT AS #1\n"
       "40 N& = 0\n50 WHILE NOT EOF(1): LINE INPUT #1, L$: N& = N& + 1: WEND\n60 CLOSE #1: NEXT R%\n"
       "70 PRINT N&\n80 SYSTEM\n",
       5, 0, kernel_file_lines},
      {"file_print_using",
       "10 FOR R% = 1 TO {R}: OPEN \"USING.TXT\" FOR OUTPUT AS #1\n"
       "20 FOR I& = 1 TO 100000\n30 PRINT #1, USING \"#####.## \\  \\ $$#,###.##\"; I& / 7; \"ab\"; I& * 3.5\n"
       "40 NEXT I&: CLOSE #1: NEXT R%\n50 SYSTEM\n",
       3, 0, kernel_file_using},
  };
}

// The best of three runs of an executable through the pipe.
double best_run(const std::string& executable) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, timed_run({executable}, {"DISPLAY", "CSILLAG_SCREEN=pipe"}));
  return best;
}

std::string compiled(const std::string& name, const std::string& basic) {
  const std::string folder = work_folder();
  file_write(folder + "/" + name + ".bas", basic);
  if (timed_run({BASC_PATH, folder + "/" + name + ".bas", "-o", folder + "/" + name}) < 0) return "";
  return folder + "/" + name;
}

void KernelBench(benchmark::State& state, const Kernel& k) {
  const std::string empty = compiled("empty", "10 SYSTEM\n");
  const std::string program = compiled(k.name, replaced(k.basic, "{R}", std::to_string(k.rounds)));
  if (empty.empty() || program.empty()) {
    state.SkipWithError("basc failed");
    return;
  }
  double basic = 0, cxx = 1e9;
  for (auto _ : state) {
    const double base = best_run(empty);
    basic = best_run(program) - base;
    for (int i = 0; i < 3; ++i) {
      const double start = seconds_now();
      benchmark::DoNotOptimize(k.cxx(k.rounds));
      cxx = std::min(cxx, seconds_now() - start);
    }
  }
  state.counters["basic_ms"] = basic * 1000;
  state.counters["cxx_ms"] = cxx * 1000;
  state.counters["ratio"] = basic / cxx;
  for (const KernelCalls& c : KERNEL_CALLS)
    if (std::string(c.kernel) == k.name) state.counters["calls_per_s"] = c.calls_per_round * double(k.rounds) / basic;
  if (k.pcbasic_rounds > 0 && access("/usr/bin/pcbasic", X_OK) == 0) {
    const std::string folder = work_folder();
    file_write(folder + "/pc_empty.bas", "10 SYSTEM\n");
    file_write(folder + "/pc_" + std::string(k.name) + ".bas", replaced(k.basic, "{R}", std::to_string(k.pcbasic_rounds)));
    const double base = timed_run({"/usr/bin/pcbasic", folder + "/pc_empty.bas", "-n", "-q"}, {"DISPLAY"});
    const double pc = timed_run({"/usr/bin/pcbasic", folder + "/pc_" + std::string(k.name) + ".bas", "-n", "-q"}, {"DISPLAY"});
    const double per_round_pc = (pc - base) / double(k.pcbasic_rounds);
    const double per_round_basic = basic / double(k.rounds);
    state.counters["pcbasic_ratio"] = per_round_pc / per_round_basic;
  }
}

int register_kernels() {
  for (const Kernel& k : kernels())
    benchmark::RegisterBenchmark((std::string("Kernel/") + k.name).c_str(), KernelBench, k)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  return 0;
}
const int KernelsRegistered = register_kernels();

}  // namespace
