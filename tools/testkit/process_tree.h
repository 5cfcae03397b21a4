// The processes a program leaves behind: its descendants read from /proc, and a wait until
// each of them has ended. With the test process as the reaper of orphans, whatever the
// program's helpers leave when it dies comes back to the test to be waited for and reaped.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testkit {

// Makes this process the reaper of its descendants' orphans (instead of init), so that a
// helper left running by a dead child stays visible to process_tree and can be reaped.
void orphans_adopt();

// The process and all its descendants, as they are now; the process itself first.
std::vector<pid_t> process_tree(pid_t root);

// The number of threads the process runs now; 0 when it has ended.
int thread_count(pid_t pid);

// Waits up to timeout_ms until every process in `pids` has ended, reaping those that are
// this process's children. Returns the ones still running, each with its command line.
std::vector<std::string> processes_still_running(const std::vector<pid_t>& pids, int timeout_ms);

// Kills (SIGKILL) and reaps whatever of `pids` still runs: the clean-up after a failed check.
void processes_kill(const std::vector<pid_t>& pids);

}  // namespace testkit
