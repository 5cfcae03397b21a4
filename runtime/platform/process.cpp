// Process services: the executable's path, the working directory, threads and exit.
#include "runtime/platform/platform.h"

#include "runtime/platform/message_box_internal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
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

namespace {
std::atomic<void (*)()> ReplaceHook{nullptr};  // written by start-up, read by platform_exec
}  // namespace

void platform_replace_hook_set(void (*hook)()) { ReplaceHook.store(hook, std::memory_order_release); }

void platform_exec(const std::string& path, const std::vector<std::string>& arguments, const char* dropped) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  const size_t dropped_length = dropped ? std::strlen(dropped) : 0;
  for (char** e = environ; e && *e; ++e)
    if (!dropped || std::strncmp(*e, dropped, dropped_length) != 0 || (*e)[dropped_length] != '=') envp.push_back(*e);
  envp.push_back(nullptr);
  if (void (*hook)() = ReplaceHook.load(std::memory_order_acquire)) hook();
  dialog_process_end();  // the new program starts its own
  std::fflush(nullptr);
  // The window's connection and every file the run-time opened end with this process.
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
    // An older kernel: mark the descriptors one by one.
    if (DIR* d = opendir("/proc/self/fd")) {
      const int own = dirfd(d);
      while (dirent* entry = readdir(d)) {
        const int fd = std::atoi(entry->d_name);
        if (fd < 3 || fd == own) continue;
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0) fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
      }
      closedir(d);
    }
  }
  execve(path.c_str(), argv.data(), envp.data());
}

void platform_exit(int32_t code) {
  if (void (*hook)() = ExitHook.load(std::memory_order_acquire)) hook();
  // Other threads keep running until the very end, so no static destructor may run.
  std::fflush(nullptr);
  _exit(code);
}

// A floating-point exception: the signal handler only records it and wakes the fault thread,
// which calls the handler (a message box, the files closed) and ends the process outside
// signal context, where taking a lock or allocating is safe.
//
// THREADING: FpeRaised is stored 0 -> 1 (release) by the signal handler on whichever thread
// faults, then woken; the fault thread waits on it and loads it with acquire order.
// FpeHandler is stored (release) by each program entry and loaded (acquire) by the fault thread.
namespace {

std::atomic<int32_t> FpeRaised{0};
std::atomic<void (*)()> FpeHandler{nullptr};
constexpr int32_t FAULT_WAIT_MS = 3600000;  // the fault thread looks again once an hour

void fpe_signal(int, siginfo_t* info, void*) {
  FpeRaised.store(1, std::memory_order_release);
  platform_word_wake(FpeRaised);  // a bare system call: safe here
  // A signal sent by another process or by raise() can be left behind: the thread goes on,
  // and gives back any lock it held, while the fault thread ends the process. A real fault
  // would repeat on return, so that thread waits here for the end.
  if (info != nullptr && info->si_code <= 0) return;
  for (;;) pause();
}

void fault_thread() {
  while (FpeRaised.load(std::memory_order_acquire) == 0)
    platform_word_wait(FpeRaised, 0, FAULT_WAIT_MS);
  if (void (*handler)() = FpeHandler.load(std::memory_order_acquire)) handler();
  platform_exit(0);
}

}  // namespace

void platform_fpe_handler_set(void (*handler)()) {
  static std::atomic<bool> thread_started{false};
  FpeHandler.store(handler, std::memory_order_release);
  if (!thread_started.exchange(true) && !platform_thread_start(fault_thread)) {
    thread_started = false;
    return;  // without the thread the default action ends the process
  }
  struct sigaction action {};
  action.sa_sigaction = fpe_signal;
  action.sa_flags = SA_SIGINFO;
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
