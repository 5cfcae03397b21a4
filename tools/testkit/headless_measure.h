// Numbers measured inside a headless child, handed back to the parent: the child writes
// each one to stderr under a tag and the parent reads them from what the child left there.
#pragma once

#include "runtime/platform/platform.h"
#include "tools/testkit/headless.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testkit {

// Runs `program` headless in a child process, `in_child` on the child's main thread, and
// returns the N numbers it measured (-1 for each one the child did not report).
template <size_t N, class F>
std::array<double, N> headless_measure(void (*program)(int32_t), F in_child,
                                       int timeout_ms = 20000) {
  HeadlessOptions options;
  options.program = program;
  options.timeout_ms = timeout_ms;
  HeadlessEnd end = headless_run(
      [&] {
        std::array<double, N> measured = in_child();
        for (size_t i = 0; i < N; ++i) std::fprintf(stderr, "MEASURED%zu %.17g\n", i, measured[i]);
        platform_exit(0);
      },
      options);
  std::array<double, N> numbers;
  for (size_t i = 0; i < N; ++i) {
    std::string tag = "MEASURED" + std::to_string(i) + " ";
    size_t at = end.stderr_text.find(tag);
    numbers[i] = at == std::string::npos
                     ? -1
                     : std::strtod(end.stderr_text.c_str() + at + tag.size(), nullptr);
  }
  return numbers;
}

}  // namespace testkit
