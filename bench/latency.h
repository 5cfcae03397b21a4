// What the latency and idle benchmarks share: a clock that two processes read alike, the
// percentiles of a run's latencies, and the processor time a process has used.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/types.h>
#include <vector>

// Nanoseconds of the monotonic clock, the same in every process of the machine.
inline int64_t now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The value below which the fraction p of the values lie (1.0: the largest).
inline double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// utime + stime of a process and all its threads, in clock ticks; -1 when it has ended.
inline long long process_cpu_ticks(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  FILE* file = std::fopen(path, "r");
  if (file == nullptr) return -1;
  char text[4096];
  const size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = '\0';
  // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
  const char* at = std::strrchr(text, ')');
  if (at == nullptr) return -1;
  long long utime = 0, stime = 0;
  if (std::sscanf(at + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lld %lld", &utime,
                  &stime) != 2)
    return -1;
  return utime + stime;
}
