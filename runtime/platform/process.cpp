// Process services: the executable's path, the working directory, threads and exit.
#include "runtime/platform/platform.h"

#include <atomic>
#include <cerrno>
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

void platform_write_all(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= size_t(n);
  }
}

namespace {

std::atomic<void (*)()> ExitHook{nullptr};  // written by start-up, read on every way out

void crash_signal(int signal) {
  if (void (*hook)() = ExitHook.load(std::memory_order_acquire)) hook();
  // The crash goes on as it would have: the default action, a core dump included.
  std::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

void platform_exit_hook_set(void (*hook)()) {
  ExitHook.store(hook, std::memory_order_release);
  if (hook == nullptr) return;
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGABRT}) {
    struct sigaction action {};
    action.sa_handler = crash_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER | SA_RESETHAND;
    sigaction(signal, &action, nullptr);
  }
}

void platform_exit(int32_t code) {
  if (void (*hook)() = ExitHook.load(std::memory_order_acquire)) hook();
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
