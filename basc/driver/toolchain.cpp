// Reading the toolchain configuration and running the C++ compiler.
#include "basc/driver/toolchain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's environment, handed to posix_spawnp so the child inherits basc's.
extern char** environ;

namespace {

// bin/basc gives bin, basc alone gives ., and /basc gives the empty string, so the joined paths
// still start at the root.
std::string folder_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Splits on spaces and tabs only, collapsing runs: "-O2  -g" gives -O2 and -g. There is no
// quoting, so no word can hold a space.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// Appends the file to `text`; false only when it cannot be opened.
bool file_read(const std::string& path, std::string* text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
  std::fclose(f);
  return true;
}

}  // namespace

bool toolchain_load(const std::string& basc_path, Toolchain* toolchain, std::string* error) {
  const std::string folder = folder_of(basc_path);
  // The build tree's place first, then the installation's; the first that opens is used.
  const std::string candidates[] = {folder + "/toolchain.conf", folder + "/../lib/basc/toolchain.conf"};
  std::string text;
  std::string found;
  for (const std::string& c : candidates) {
    if (file_read(c, &text)) {
      found = c;
      break;
    }
  }
  if (found.empty()) {
    *error = "cannot find toolchain.conf beside basc or in ../lib/basc";
    return false;
  }
  // Kept exactly as read, comments included, so any edit to the file changes the --run cache key.
  toolchain->text = text;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Only a # in the first column starts a comment; lines without = are skipped, trailing spaces
    // are trimmed from the key, the value's spaces are left to words, and unknown keys are
    // ignored. A repeated key replaces the earlier value.
    if (line.empty() || line[0] == '#') continue;
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq);
    std::string value = line.substr(eq + 1);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    // Only the first word names the compiler; later words are dropped.
    if (key == "compiler") toolchain->compiler = words(value).empty() ? "" : words(value)[0];
    else if (key == "compile_flags") toolchain->compile_flags = words(value);
    else if (key == "include") toolchain->include_directories = words(value);
    else if (key == "libraries") toolchain->libraries = words(value);
    else if (key == "link_flags") toolchain->link_flags = words(value);
  }
  if (toolchain->compiler.empty()) {
    *error = found + " names no compiler";
    return false;
  }
  // An installation names its files relative to the configuration's folder.
  const std::string base = folder_of(found);
  // Only include and library entries are rebased; flags stay as written. With the file at
  // /opt/lib/basc/toolchain.conf, include = inc becomes /opt/lib/basc/inc.
  for (auto* list : {&toolchain->include_directories, &toolchain->libraries})
    for (std::string& path : *list)
      if (!path.empty() && path[0] != '/') path = base + "/" + path;
  return true;
}

int run_process(const std::vector<std::string>& argv, std::string* messages) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The pipe's write end becomes the child's standard output and error; both pipe descriptors are
  // closed in the child after the copies, so it holds only 1 and 2.
  if (messages) {
    if (pipe(pipe_fds) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  }
  pid_t pid = 0;
  // posix_spawnp searches PATH for the program and returns an error number instead of setting
  // errno.
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (messages) {
    // The parent closes its write end first, else read would never see end of file; reading
    // everything before waitpid keeps a child with much output from blocking on a full pipe.
    close(pipe_fds[1]);
    if (spawned == 0) {
      char buffer[4096];
      ssize_t n;
      // The loop goes on after EINTR and stops at end of file or another read error.
      while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) messages->append(buffer, size_t(n));
    }
    close(pipe_fds[0]);
  }
  if (spawned != 0) {
    if (messages) *messages += std::string("cannot run ") + argv[0] + ": " + std::strerror(spawned) + "\n";
    return -1;
  }
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool toolchain_build(const Toolchain& toolchain, const std::string& cpp_path, const std::string& output,
                     std::string* messages) {
  // -x c++ makes the compiler read the file as C++ whatever its name; -x none after it restores
  // choosing by suffix, so the libraries that follow are linked rather than compiled. Libraries
  // come before the link flags so the system libraries they need follow them.
  std::vector<std::string> argv{toolchain.compiler};
  for (const std::string& f : toolchain.compile_flags) argv.push_back(f);
  for (const std::string& i : toolchain.include_directories) argv.push_back("-I" + i);
  argv.push_back("-x");
  argv.push_back("c++");
  argv.push_back(cpp_path);
  argv.push_back("-x");
  argv.push_back("none");
  for (const std::string& l : toolchain.libraries) argv.push_back(l);
  for (const std::string& l : toolchain.link_flags) argv.push_back(l);
  argv.push_back("-o");
  argv.push_back(output);
  return run_process(argv, messages) == 0;
}
