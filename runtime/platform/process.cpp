// Process services: the executable's path, the working directory, threads and exit.
#include "runtime/platform/platform.h"

#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

std::string platform_executable_path() {
  std::string path(4096, '\0');
  ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || size_t(n) >= path.size()) return {};
  path.resize(size_t(n));
  return path;
}

int32_t platform_change_directory(const char* path) { return chdir(path) == 0 ? 0 : -1; }

bool platform_thread_start(void (*fn)()) {
  try {
    std::thread(fn).detach();
    return true;
  } catch (...) {
    return false;
  }
}

void platform_exit(int32_t code) {
  // Other threads keep running until the very end, so no static destructor may run.
  std::fflush(nullptr);
  _exit(code);
}

namespace {
void (*FpeHandler)() = nullptr;
void fpe_signal(int) {
  if (FpeHandler) FpeHandler();
  platform_exit(0);
}
}  // namespace

void platform_fpe_handler_set(void (*handler)()) {
  FpeHandler = handler;
  struct sigaction action {};
  action.sa_handler = fpe_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
void platform_fpu_extended_precision() {
  // 64-bit mantissa; the rounding mode stays round-to-nearest, ties to even.
  fpu_control_t word;
  _FPU_GETCW(word);
  word = fpu_control_t((word & ~_FPU_EXTENDED) | _FPU_EXTENDED);
  _FPU_SETCW(word);
}
#else
void platform_fpu_extended_precision() {}
#endif
