// Child processes for tests: fork and exec with a prepared environment, a stderr pipe, and
// waits with a deadline.
#include "tools/testkit/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

// The current process environment, the base that environment_with copies and changes.
extern char** environ;

namespace testkit {
namespace {

// Applies each change in turn: "NAME=value" replaces any entry for NAME, while a bare "NAME" with
// no '=' only removes it; for example {"A=1", "A=2"} leaves A=2 and {"HOME"} drops HOME.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  for (const std::string& change : changes) {
    size_t eq = change.find('=');
    std::string name = change.substr(0, eq) + "=";
    // Matching the prefix "NAME=" keeps a longer variable such as NAMEX.
    std::erase_if(env, [&](const std::string& e) { return e.compare(0, name.size(), name) == 0; });
    if (eq != std::string::npos) env.push_back(change);
  }
  return env;
}

// The pointers point into strings, which must outlive them unchanged; the trailing null ends the
// list as execve requires.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void record_end(Child& child, int status) {
  child.end.ended = true;
  child.end.exited = WIFEXITED(status);
  // A child killed by a signal records code -1; one that exited records signal 0.
  child.end.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  child.end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

long long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The monotonic clock does not move with changes to the wall clock, so deadlines hold.
  return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

void sleep_ms(int ms) {
  timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
  // When a signal interrupts nanosleep it writes the time left into ts, so the loop sleeps only
  // the rest.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

Child child_start(const std::vector<std::string>& argv, const std::vector<std::string>& env_changes,
                  bool capture_stderr) {
  Child child;
  // With an empty argv no process is started and the default child is returned.
  if (argv.empty()) return child;
  // Everything the child needs is prepared before fork: between fork and exec it may only
  // call async-signal-safe functions.
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environment_with(env_changes);
  std::vector<char*> arg_pointers = pointers_to(args);
  std::vector<char*> env_pointers = pointers_to(env);
  int pipe_fds[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe out of the executed program; dup2 gives fd 2 a copy without that
  // flag, so only stderr stays open there.
  if (capture_stderr && pipe2(pipe_fds, O_CLOEXEC) != 0) return child;

  pid_t pid = fork();
  if (pid == 0) {
    if (capture_stderr) dup2(pipe_fds[1], 2);
    // Signal handlers and the blocked mask of the test process pass through fork and exec, so the
    // child resets them before exec.
    end_signals_default();
    execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
    // Reached only if execve fails; _exit skips atexit handlers and stdio flushes that belong to
    // the parent's copy of the process.
    _exit(127);
  }
  if (capture_stderr) {
    // The parent closes its write end so reads see end of file once the child's copies are closed.
    close(pipe_fds[1]);
    if (pid < 0) close(pipe_fds[0]);
    else child.stderr_fd = pipe_fds[0];
  }
  // A failed fork is reported as pid -1 with no stderr pipe.
  child.pid = pid < 0 ? -1 : pid;
  return child;
}

PipedRun child_run_piped(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env_changes, const std::string& input,
                         int timeout_ms) {
  PipedRun run;
  if (argv.empty()) return run;
  std::vector<std::string> args = argv;
  std::vector<std::string> env = environment_with(env_changes);
  std::vector<char*> arg_pointers = pointers_to(args);
  std::vector<char*> env_pointers = pointers_to(env);
  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    return run;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    end_signals_default();
    execve(arg_pointers[0], arg_pointers.data(), env_pointers.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  Child child;
  child.pid = pid;
  // A program that stops reading must not stop the test writing to it.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  // Writing to a child that has closed its stdin then fails with EPIPE instead of ending the test
  // process; the setting holds for the whole process from here on.
  std::signal(SIGPIPE, SIG_IGN);
  size_t written = 0;
  int input_fd = in[1];
  // Empty input closes stdin at once, so the child reads end of file.
  if (input.empty()) {
    close(input_fd);
    input_fd = -1;
  }
  bool out_open = true, err_open = true;
  const long long deadline = now_ms() + timeout_ms;
  while ((out_open || err_open) && now_ms() < deadline) {
    // poll ignores negative descriptors, so a closed stream or finished input drops out of the
    // set.
    pollfd fds[3] = {{out_open ? out[0] : -1, POLLIN, 0}, {err_open ? err[0] : -1, POLLIN, 0},
                     {input_fd, POLLOUT, 0}};
    // The 50 ms timeout wakes the loop to check the deadline even when nothing is ready.
    if (poll(fds, 3, 50) < 0 && errno != EINTR) break;
    char buffer[4096];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      // A hang-up also wakes poll; read then answers 0 and that stream is marked closed.
      ssize_t n = read(i == 0 ? out[0] : err[0], buffer, sizeof buffer);
      if (n > 0) (i == 0 ? run.output : run.errors).append(buffer, size_t(n));
      else if (n == 0 || errno != EINTR) (i == 0 ? out_open : err_open) = false;
    }
    if (input_fd >= 0 && fds[2].revents != 0) {
      ssize_t n = write(input_fd, input.data() + written, input.size() - written);
      if (n > 0) written += size_t(n);
      // Stops writing once all input is sent or on a real error; EAGAIN and EINTR leave the rest
      // for the next round.
      if (written == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close(input_fd);
        input_fd = -1;
      }
    }
  }
  if (input_fd >= 0) close(input_fd);
  close(out[0]);
  close(err[0]);
  // The wait gets only what is left of the same deadline, or 0 once it has passed.
  run.end = child_wait(child, int(deadline - now_ms() > 0 ? deadline - now_ms() : 0));
  // A child still running at the deadline is killed and reaped; run.end stays not ended.
  if (!run.end.ended) child_kill(child);
  return run;
}

void end_signals_default() {
  sigset_t signals;
  sigemptyset(&signals);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    sigaction(signal, &action, nullptr);
    sigaddset(&signals, signal);
  }
  // The three signals are also unblocked, since a mask inherited from the parent would leave them
  // pending.
  sigprocmask(SIG_UNBLOCK, &signals, nullptr);
}

bool child_running(Child& child) {
  // Once an end is recorded the process is already reaped and is not waited on again.
  if (child.pid <= 0 || child.end.ended) return false;
  int status = 0;
  pid_t r = waitpid(child.pid, &status, WNOHANG);
  if (r == child.pid) {
    record_end(child, status);
    return false;
  }
  // waitpid answers 0 while the child runs; an error (-1) gives false without recording an end.
  return r == 0;
}

namespace {

// Takes what the child has written to its stderr so far without blocking, so that a child
// with much to say (a sanitizer report) is not stopped by a full pipe while it is waited on.
void stderr_drain(Child& child) {
  char buffer[4096];
  while (child.stderr_fd >= 0) {
    pollfd ready{child.stderr_fd, POLLIN, 0};
    // With a zero timeout poll returns at once when nothing is waiting.
    if (poll(&ready, 1, 0) != 1) return;
    ssize_t n = read(child.stderr_fd, buffer, sizeof buffer);
    if (n <= 0) return;  // end of file, or nothing after all: child_stderr finishes it
    child.stderr_text.append(buffer, size_t(n));
  }
}

}  // namespace

ChildEnd child_wait(Child& child, int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  while (child_running(child)) {
    // On timeout the answer is a default ChildEnd, not the child's state; the child keeps running.
    if (now_ms() >= deadline) return ChildEnd{};
    // Draining while waiting keeps a child with much output from blocking on a full pipe.
    stderr_drain(child);
    sleep_ms(2);
  }
  return child.end;
}

// Reads until every writer has closed the pipe, so it blocks while the child is alive; later calls
// return the collected text.
std::string child_stderr(Child& child) {
  if (child.stderr_fd < 0) return child.stderr_text;
  char buffer[4096];
  for (;;) {
    ssize_t n = read(child.stderr_fd, buffer, sizeof buffer);
    if (n > 0) child.stderr_text.append(buffer, size_t(n));
    else if (n < 0 && errno == EINTR) continue;
    else break;
  }
  close(child.stderr_fd);
  child.stderr_fd = -1;
  return child.stderr_text;
}

void child_kill(Child& child) {
  // Waits for the killed child so its end is recorded and no zombie stays.
  if (child_running(child)) {
    kill(child.pid, SIGKILL);
    int status = 0;
    if (waitpid(child.pid, &status, 0) == child.pid) record_end(child, status);
  }
  if (child.stderr_fd >= 0) {
    close(child.stderr_fd);
    child.stderr_fd = -1;
  }
}

std::string csillag_path() {
  const char* path = std::getenv("CSILLAG_EXE");
  // An empty CSILLAG_EXE counts as unset and falls back to the built-in path.
  return path && *path ? path : CSILLAG_EXE_PATH;
}

std::string tool_path(const std::string& name) {
  const char* folder = std::getenv("CSILLAG_TOOLS");
  // Same fallback for the tools folder; the name is joined to it with a slash.
  return std::string(folder && *folder ? folder : CSILLAG_TOOLS_DIR) + "/" + name;
}

}  // namespace testkit
