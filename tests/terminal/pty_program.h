// The real csillag in a pseudo-terminal: what it writes goes through a terminal emulator,
// keys go in as the bytes a terminal sends, and the terminal's settings can be read before
// and after. Without a display the program picks the terminal by itself; these tests say so
// anyway.
#pragma once

#include "tests/terminal/emulated_terminal.h"
#include "tools/testkit/child_process.h"
#include "tools/testkit/golden.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace terminal_testing {

inline constexpr int WAIT_MS = 30000;  // generous: a sanitizer build on a loaded machine

// Whether two terminal settings are the same in every field a program can change.
inline bool termios_same(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

struct PtyProgram {
  EmulatedTerminal terminal;
  pid_t pid = -1;
  int master = -1;
  termios before{};
  testkit::ChildEnd end;
  std::string written;  // everything the program wrote

  PtyProgram(int rows, int columns) : terminal(rows, columns) {}
  ~PtyProgram() {
    if (pid > 0 && !end.ended) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool start(const std::vector<std::string>& arguments = {},
             const std::vector<std::string>& env = {"CSILLAG_SCREEN=terminal",
                                                    "COLORTERM=truecolor"}) {
    // The settings a new pseudo-terminal has, as a person's terminal would have its own.
    int m = -1, s = -1;
    if (openpty(&m, &s, nullptr, nullptr, nullptr) != 0) return false;
    tcgetattr(s, &before);
    close(m);
    close(s);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("CSILLAG_SCREEN=", 0) == 0 ||
          entry.rfind("COLORTERM=", 0) == 0 || entry.rfind("TERM=", 0) == 0)
        continue;
      environment.push_back(entry);
    }
    environment.push_back("TERM=xterm-256color");
    for (const std::string& e : env) environment.push_back(e);
    std::vector<std::string> args = {testkit::csillag_path()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(terminal.rows);
    size.ws_col = static_cast<unsigned short>(terminal.columns);
    pid = forkpty(&master, nullptr, &before, &size);
    if (pid == 0) {
      testkit::end_signals_default();
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (pid < 0) return false;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
  }

  // Reads what the program wrote so far into the emulator.
  void pump() {
    char bytes[65536];
    for (;;) {
      const ssize_t n = read(master, bytes, sizeof bytes);
      if (n <= 0) return;
      written.append(bytes, size_t(n));
      terminal.feed(std::string(bytes, size_t(n)));
    }
  }

  bool wait_until(const std::function<bool()>& done, int timeout_ms = WAIT_MS) {
    const long long deadline = testkit::now_ms() + timeout_ms;
    for (;;) {
      pump();
      if (done()) return true;
      if (testkit::now_ms() >= deadline || !running()) {
        pump();
        return done();
      }
      pollfd wait{master, POLLIN, 0};
      poll(&wait, 1, 20);
    }
  }

  // "" when the emulated screen shows the golden text (rows and attributes), else the
  // differences the last time it was looked at.
  std::string screen_wait(const std::string& golden_text, int timeout_ms = WAIT_MS) {
    testkit::GoldenScreen expected;
    std::string error;
    if (!testkit::golden_parse(golden_text, expected, error)) return "bad golden: " + error;
    std::string diff;
    wait_until(
        [&] {
          diff = testkit::golden_diff(expected, terminal.golden(expected.height, expected.width));
          return diff.empty();
        },
        timeout_ms);
    return diff;
  }

  bool row_wait(int row, const std::string& text) {
    return wait_until([&] { return terminal.row_text(row) == text; });
  }

  void send(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = write(master, bytes.data() + at, bytes.size() - at);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        pump();
        continue;
      }
      if (n <= 0) return;
      at += size_t(n);
    }
  }

  void resize(int rows, int columns) {
    terminal.resize(rows, columns);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &size);  // the program's process group gets SIGWINCH
  }

  bool running() {
    if (end.ended) return false;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != pid) return true;
    end.ended = true;
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return false;
  }

  // Waits for the program to end, reading what it writes meanwhile and after.
  bool end_wait(int timeout_ms = WAIT_MS) {
    const bool ended = wait_until([&] { return !running(); }, timeout_ms);
    pump();
    return ended;
  }

  // The terminal's settings now (the pseudo-terminal's, read through its master side).
  termios settings() const {
    termios now{};
    tcgetattr(master, &now);
    return now;
  }
};

}  // namespace terminal_testing
