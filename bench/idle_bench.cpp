// What the program costs while it waits: the real csillag at its first INPUT, nothing typed,
// in every screen it can run in, measured from outside as utime + stime of the whole process
// (all threads) from /proc/PID/stat over IDLE_SECONDS (environment, default 10).
// - Window: under a private Xvfb. Counters cpu_percent (of one core), peak_rss_mib (VmHWM
//   at the end of the idle time) and the same two of a bare window of the window library
//   (the bare_window tool) in the same run: bare_cpu_percent, bare_peak_rss_mib and
//   rss_ratio (csillag's peak over the bare window's).
// - Terminal: in a pseudo-terminal, after its first whole frame. cpu_percent.
// - Pipe: standard input a pipe held open with nothing written, output drained. cpu_percent.
// - Headless: in-process in a forked child (the harness of the tests). cpu_percent.
// - Windows20: twenty programs on one Xvfb, all at their first INPUT: cpu_percent is their
//   sum, per_window_percent its twentieth.
// The figures are absolute; the bare window is the floor a window can reach.
#include "bench/latency.h"
#include "program/program.h"
#include "runtime/platform/platform.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/headless.h"
#include "tools/testkit/headless_measure.h"
#include "tools/testkit/xvfb.h"

#include <benchmark/benchmark.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int START_WAIT_MS = 20000;
constexpr int SETTLE_MS = 1000;  // after the first INPUT shows: start-up's last work done
constexpr int WINDOWS = 20;

int idle_seconds() {
  const char* text = std::getenv("IDLE_SECONDS");
  const int seconds = text ? std::atoi(text) : 10;
  return seconds > 0 ? seconds : 10;
}

double now_s() { return double(now_ns()) / 1e9; }

// utime + stime of a process and all its threads, in seconds; -1 when it has ended.
double process_cpu_s(pid_t pid) {
  const long long ticks = process_cpu_ticks(pid);
  return ticks < 0 ? -1 : double(ticks) / double(sysconf(_SC_CLK_TCK));
}

// VmHWM of a process in MiB; -1 when it cannot be read.
double peak_rss_mib(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return -1;
  char line[256];
  double kib = -1;
  while (std::fgets(line, sizeof line, file))
    if (std::sscanf(line, "VmHWM: %lf kB", &kib) == 1) break;
  std::fclose(file);
  return kib < 0 ? -1 : kib / 1024;
}

// The share of one core that the processes used over the idle time, in percent; the
// callback runs meanwhile (draining output) and must return within `seconds`.
template <class F>
double idle_percent(const std::vector<pid_t>& pids, int seconds, F meanwhile) {
  double before = 0, after = 0;
  for (pid_t pid : pids) before += process_cpu_s(pid);
  const double start = now_s();
  meanwhile(seconds * 1000);
  for (pid_t pid : pids) after += process_cpu_s(pid);
  return 100.0 * (after - before) / (now_s() - start);
}

void sleep_meanwhile(int ms) { testkit::sleep_ms(ms); }

// Reads whatever the descriptor delivers for ms milliseconds; with `until`, stops as soon as
// the text has been seen. True when it was seen (or not asked for).
bool drain(int fd, int ms, const char* until = nullptr) {
  std::string seen;
  const long long deadline = testkit::now_ms() + ms;
  for (;;) {
    if (until && seen.find(until) != std::string::npos) return true;
    const long long left = deadline - testkit::now_ms();
    if (left <= 0) return until == nullptr;
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, int(left)) <= 0) continue;
    char bytes[4096];
    const ssize_t n = read(fd, bytes, sizeof bytes);
    if (n <= 0) {
      testkit::sleep_ms(int(left));
      return until == nullptr;
    }
    if (until) seen.append(bytes, size_t(n));
    if (seen.size() > 65536) seen.erase(0, seen.size() - 64);
  }
}

struct WindowRun {
  double cpu_percent = -1;
  double peak_rss_mib = -1;
};

// Programs (each argv) started on one Xvfb; measured once every window titled `title` is up.
WindowRun windows_idle(const std::vector<std::string>& argv, const char* title, int count,
                       int seconds) {
  WindowRun run;
  testkit::Xvfb server = testkit::xvfb_start();
  if (server.display.empty()) return run;
  std::vector<testkit::Child> children;
  std::vector<pid_t> pids;
  for (int i = 0; i < count; ++i) {
    children.push_back(testkit::child_start(
        argv, {"DISPLAY=" + server.display, "CSILLAG_SCREEN=window"}));
    pids.push_back(children.back().pid);
  }
  bool up = testkit::window_find(server.display, title, START_WAIT_MS) != 0;
  // Every window mapped: the last one to start is the last to come up, give them all time.
  testkit::sleep_ms(SETTLE_MS * (count > 1 ? 3 : 1));
  if (up) {
    run.cpu_percent = idle_percent(pids, seconds, sleep_meanwhile);
    run.peak_rss_mib = peak_rss_mib(pids[0]);
  }
  for (testkit::Child& child : children) testkit::child_kill(child);
  testkit::xvfb_stop(server);
  return run;
}

void Window(benchmark::State& state) {
  const int seconds = idle_seconds();
  for (auto _ : state) {
    WindowRun program = windows_idle({testkit::csillag_path()}, "Untitled", 1, seconds);
    WindowRun bare = windows_idle({testkit::tool_path("bare_window")}, "bare", 1, seconds);
    if (program.cpu_percent < 0) {
      state.SkipWithError("no window");
      return;
    }
    state.counters["cpu_percent"] = program.cpu_percent;
    state.counters["peak_rss_mib"] = program.peak_rss_mib;
    state.counters["bare_cpu_percent"] = bare.cpu_percent;
    state.counters["bare_peak_rss_mib"] = bare.peak_rss_mib;
    if (bare.peak_rss_mib > 0) state.counters["rss_ratio"] = program.peak_rss_mib / bare.peak_rss_mib;
  }
}
BENCHMARK(Window)->Iterations(1)->Unit(benchmark::kSecond);

void Windows20(benchmark::State& state) {
  const int seconds = idle_seconds();
  for (auto _ : state) {
    WindowRun run = windows_idle({testkit::csillag_path()}, "Untitled", WINDOWS, seconds);
    if (run.cpu_percent < 0) {
      state.SkipWithError("no window");
      return;
    }
    state.counters["cpu_percent"] = run.cpu_percent;
    state.counters["per_window_percent"] = run.cpu_percent / WINDOWS;
  }
}
BENCHMARK(Windows20)->Iterations(1)->Unit(benchmark::kSecond);

void Terminal(benchmark::State& state) {
  const int seconds = idle_seconds();
  for (auto _ : state) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    const std::string program = testkit::csillag_path();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      testkit::end_signals_default();
      unsetenv("DISPLAY");
      setenv("CSILLAG_SCREEN", "terminal", 1);
      setenv("COLORTERM", "truecolor", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The end of the first whole frame: the cursor shown on the prompt's answer.
    const bool up = drain(master, START_WAIT_MS, "\x1b[?25h");
    drain(master, SETTLE_MS);
    const double percent = idle_percent({pid}, seconds, [&](int ms) { drain(master, ms); });
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(master);
    if (!up) {
      state.SkipWithError("no first frame");
      return;
    }
    state.counters["cpu_percent"] = percent;
  }
}
BENCHMARK(Terminal)->Iterations(1)->Unit(benchmark::kSecond);

void Pipe(benchmark::State& state) {
  const int seconds = idle_seconds();
  for (auto _ : state) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    const std::string program = testkit::csillag_path();
    const pid_t pid = fork();
    if (pid == 0) {
      testkit::end_signals_default();
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      unsetenv("DISPLAY");
      setenv("CSILLAG_SCREEN", "pipe", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // Nothing shows before the end in a pipe: give start-up its time, then measure.
    drain(out[0], 2 * SETTLE_MS);
    const double percent = idle_percent({pid}, seconds, [&](int ms) { drain(out[0], ms); });
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(in[1]);
    close(out[0]);
    state.counters["cpu_percent"] = percent;
  }
}
BENCHMARK(Pipe)->Iterations(1)->Unit(benchmark::kSecond);

double cpu_self_s() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Headless(benchmark::State& state) {
  const int seconds = idle_seconds();
  for (auto _ : state) {
    std::array<double, 1> measured = testkit::headless_measure<1>(
        run_program,
        [seconds] {
          testkit::headless_wait([] { return testkit::headless_row(1).rfind("Kerem", 0) == 0; },
                                 "the first prompt", START_WAIT_MS);
          platform_sleep_ms(SETTLE_MS);
          const double cpu = cpu_self_s(), start = now_s();
          platform_sleep_ms(seconds * 1000);
          return std::array<double, 1>{100.0 * (cpu_self_s() - cpu) / (now_s() - start)};
        },
        START_WAIT_MS + (seconds + 10) * 1000);
    if (measured[0] < 0) {
      state.SkipWithError("no prompt");
      return;
    }
    state.counters["cpu_percent"] = measured[0];
  }
}
BENCHMARK(Headless)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
