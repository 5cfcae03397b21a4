// Descendants from /proc and the wait for them to end.
#include "tools/testkit/process_tree.h"

#include "tools/testkit/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace testkit {
namespace {

// The parent and state fields of /proc/PID/stat. The command name in parentheses may hold
// blanks and parentheses itself, so the fields are read after its last ')'.
bool process_stat(pid_t pid, pid_t* parent, char* state) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return false;
  size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  long long parent_id = 0;
  if (!(fields >> *state >> parent_id)) return false;
  *parent = pid_t(parent_id);
  return true;
}

std::string command_line_of(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

// Reaped, or gone, or a zombie that someone else has to reap: it runs no more.
bool process_ended(pid_t pid) {
  int status = 0;
  pid_t reaped = waitpid(pid, &status, WNOHANG);
  if (reaped == pid) return true;
  if (reaped == 0) return false;  // a child of ours, still running
  pid_t parent = 0;
  char state = '?';
  if (!process_stat(pid, &parent, &state)) return true;
  return state == 'Z' || state == 'X';
}

}  // namespace

void orphans_adopt() { prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0); }

std::vector<pid_t> process_tree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  if (DIR* proc = opendir("/proc")) {
    while (dirent* entry = readdir(proc)) {
      char* end = nullptr;
      long id = std::strtol(entry->d_name, &end, 10);
      pid_t parent = 0;
      char state = '?';
      if (id <= 0 || *end != '\0' || !process_stat(pid_t(id), &parent, &state)) continue;
      children.emplace(parent, pid_t(id));
    }
    closedir(proc);
  }
  std::vector<pid_t> tree = {root};
  for (size_t i = 0; i < tree.size(); ++i) {
    auto [first, last] = children.equal_range(tree[i]);
    for (auto it = first; it != last; ++it) tree.push_back(it->second);
  }
  return tree;
}

int thread_count(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
  return 0;
}

std::vector<std::string> processes_still_running(const std::vector<pid_t>& pids, int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  std::vector<pid_t> running = pids;
  for (;;) {
    std::erase_if(running, process_ended);
    if (running.empty() || now_ms() >= deadline) break;
    sleep_ms(10);
  }
  std::vector<std::string> described;
  for (pid_t pid : running) described.push_back(std::to_string(pid) + " " + command_line_of(pid));
  return described;
}

void processes_kill(const std::vector<pid_t>& pids) {
  for (pid_t pid : pids) {
    if (process_ended(pid)) continue;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

}  // namespace testkit
