// The program in a terminal, measured as a person at a keyboard meets it: the real csillag
// in a pseudo-terminal, at the first INPUT.
// - KeyToEcho: from a key's byte reaching the pseudo-terminal to its echo in the program's
//   output, over 200 keys alternating "x" and Backspace (each changes the answer's first
//   cell). Counters p50_ms, p95_ms, max_ms, bytes_per_echo; the baseline of the same run is
//   the frame period the presenter is paced by (frame_period_ms).
// - IdleAtInput: the whole process's processor time while it waits 10 s at the INPUT, in
//   percent of one core (cpu_percent), beside the wall time (idle_ms).
#include "bench/latency.h"
#include "tools/testkit/child_process.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int KEYS = 200;
constexpr int FRAME_PERIOD_MS = 33;
constexpr int WAIT_MS = 10000;
constexpr int IDLE_MS = 10000;
// The end of the first whole frame: the cursor shown on the prompt's answer.
const char FIRST_FRAME_END[] = "\x1b[?25h";

struct Terminal {
  pid_t pid = -1;
  int master = -1;
};

Terminal terminal_start() {
  Terminal t;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  std::string program = testkit::csillag_path();
  t.pid = forkpty(&t.master, nullptr, nullptr, &size);
  if (t.pid == 0) {
    testkit::end_signals_default();
    unsetenv("DISPLAY");
    setenv("CSILLAG_SCREEN", "terminal", 1);
    setenv("COLORTERM", "truecolor", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return t;
}

void terminal_end(Terminal& t) {
  if (t.pid > 0) {
    kill(t.pid, SIGKILL);
    waitpid(t.pid, nullptr, 0);
  }
  if (t.master >= 0) close(t.master);
}

// Reads until the output so far contains `text` (or the wait runs out); what was read is
// appended to `seen`.
bool output_wait(Terminal& t, const std::string& text, std::string& seen, int timeout_ms) {
  const int64_t deadline = now_ns() + int64_t(timeout_ms) * 1000000;
  while (seen.find(text) == std::string::npos) {
    const int64_t left_ms = (deadline - now_ns()) / 1000000;
    if (left_ms <= 0) return false;
    pollfd wait{t.master, POLLIN, 0};
    if (poll(&wait, 1, int(left_ms)) <= 0) continue;
    char bytes[4096];
    const ssize_t n = read(t.master, bytes, sizeof bytes);
    if (n <= 0) return false;
    seen.append(bytes, size_t(n));
  }
  return true;
}

// The program started and its first whole frame read; pid -1 when it never came.
Terminal terminal_at_input() {
  Terminal t = terminal_start();
  std::string seen;
  if (output_wait(t, FIRST_FRAME_END, seen, WAIT_MS)) return t;
  terminal_end(t);
  return Terminal{};
}

void KeyToEcho(benchmark::State& state) {
  for (auto _ : state) {
    Terminal t = terminal_at_input();
    if (t.pid < 0) {
      state.SkipWithError("no prompt");
      return;
    }
    std::vector<double> latencies;
    size_t echo_bytes = 0;
    for (int i = 0; i < KEYS; ++i) {
      const bool letter = i % 2 == 0;
      const char key = letter ? 'x' : '\x7f';
      std::string echo;
      // Keys sent right after an echo would all land just after a frame opportunity; a
      // person's keys land anywhere in the period.
      testkit::sleep_ms((i * 7) % FRAME_PERIOD_MS);
      const int64_t sent = now_ns();
      if (write(t.master, &key, 1) != 1) break;
      // A letter shows as itself; Backspace puts a blank in its place.
      if (!output_wait(t, letter ? "x" : " ", echo, WAIT_MS)) break;
      latencies.push_back(double(now_ns() - sent) / 1e6);
      // The rest of the echo's write (the cursor), should it come apart.
      output_wait(t, std::string(1, '\0'), echo, 2);
      echo_bytes += echo.size();
    }
    terminal_end(t);
    if (latencies.size() != size_t(KEYS)) {
      state.SkipWithError("an echo never came");
      return;
    }
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p95_ms"] = percentile(latencies, 0.95);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    state.counters["bytes_per_echo"] = double(echo_bytes) / KEYS;
    state.counters["frame_period_ms"] = FRAME_PERIOD_MS;
  }
}
BENCHMARK(KeyToEcho)->Iterations(1)->Unit(benchmark::kMillisecond);


void IdleAtInput(benchmark::State& state) {
  for (auto _ : state) {
    Terminal t = terminal_at_input();
    if (t.pid < 0) {
      state.SkipWithError("no prompt");
      return;
    }
    const long long before = process_cpu_ticks(t.pid);
    const int64_t start = now_ns();
    std::string idle;
    output_wait(t, std::string(1, '\0'), idle, IDLE_MS);  // reading what it writes meanwhile
    const long long after = process_cpu_ticks(t.pid);
    const double wall_s = double(now_ns() - start) / 1e9;
    terminal_end(t);
    state.counters["cpu_percent"] =
        100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / wall_s;
    state.counters["idle_ms"] = wall_s * 1000;
    state.counters["bytes_written_idle"] = double(idle.size());
  }
}
BENCHMARK(IdleAtInput)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
