// Child processes for tests: start a program with a changed environment, capture its stderr,
// wait for its exit code with a time limit, and kill it when a test gives up on it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testkit {

// How a child ended, or that it had not ended when the wait gave up.
struct ChildEnd {
  bool ended = false;
  bool exited = false;  // ended through exit(); `code` is valid
  int code = -1;
  int signal = 0;       // ended by this signal
};

struct Child {
  pid_t pid = -1;
  int stderr_fd = -1;  // read end of the captured stderr, -1 when not captured
  std::string stderr_text;  // what has been drained from it so far
  ChildEnd end;        // filled once the child has been reaped
};

// Starts argv[0] (a path) with the arguments argv[1..]. Each entry of env_changes is either
// "NAME=value" (set) or "NAME" (removed). With capture_stderr the child's stderr goes to a
// pipe that child_stderr reads. pid -1 when the program could not be started.
Child child_start(const std::vector<std::string>& argv,
                  const std::vector<std::string>& env_changes = {}, bool capture_stderr = false);

// Runs a program with its standard input, output and error on pipes: writes `input` to it,
// then closes its input, and collects what it writes until it ends. A program still running
// after timeout_ms is killed (end.ended false).
struct PipedRun {
  ChildEnd end;
  std::string output;
  std::string errors;
};
PipedRun child_run_piped(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env_changes, const std::string& input,
                         int timeout_ms);

// Waits up to timeout_ms for the child to end and reaps it.
ChildEnd child_wait(Child& child, int timeout_ms);

// True while the child runs; reaps it (keeping how it ended) once it has ended.
bool child_running(Child& child);

// Everything the child wrote to its captured stderr; call after it has ended.
std::string child_stderr(Child& child);

// Gives the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) their default
// action and unblocks them, as in a program started from an interactive shell: a test run
// in the background or under nohup would otherwise hand its children these ignored.
// Async-signal-safe, for use between fork and exec; child_start does it.
void end_signals_default();

// Kills the child (SIGKILL) if it still runs, and reaps it.
void child_kill(Child& child);

// The csillag executable of this build (environment CSILLAG_EXE overrides it).
std::string csillag_path();
// Path of a helper program built in the tools folder (environment CSILLAG_TOOLS overrides
// the folder).
std::string tool_path(const std::string& name);

// Milliseconds of a monotonic clock, for the tests' own deadlines.
long long now_ms();
void sleep_ms(int ms);

}  // namespace testkit
