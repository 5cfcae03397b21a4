// Finding, deleting and renaming files: the entries of one folder that match a name pattern, with the
// wildcard rules BASIC programs were written against, and deletion that respects the
// locks of open files.
#include "runtime/platform/files_internal.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Wildcards are only `*` and `?`: a bracket and a backslash stand for themselves.
std::string pattern_for_fnmatch(const std::string& pattern) {
  std::string result;
  for (char c : pattern) {
    if (c == '[')
      result += "[[]";
    else
      result += c;
  }
  return result;
}

bool name_matches(const char* name, const std::string& pattern,
                  const std::string& without_dot_tail) {
  if (fnmatch(pattern.c_str(), name, FNM_NOESCAPE) == 0) return true;
  return !without_dot_tail.empty() && fnmatch(without_dot_tail.c_str(), name, FNM_NOESCAPE) == 0;
}

bool entry_is_folder(DIR* folder, const dirent* entry) {
  if (entry->d_type != DT_UNKNOWN) return entry->d_type == DT_DIR;
  struct stat info {};
  return fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(info.st_mode);
}

// True when a regular file is held open with a lock by some program: every open of this
// run-time takes one, so this is "the file is in use".
bool file_in_use(const char* name) {
  struct stat info {};
  if (lstat(name, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  int descriptor = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (descriptor < 0) return false;
  bool held = flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(descriptor);
  return held;
}

}  // namespace

int32_t platform_file_find(const char* folder, const char* pattern,
                           bool (*match)(const char* name, void* context), void* context) {
  file_fault_clear();
  if (file_fault_injected()) return -1;
  const char* path = folder[0] != '\0' ? folder : ".";
  DIR* directory = opendir(path);
  if (directory == nullptr) {
    file_fault_record(errno, errno == ENOENT);
    return -1;
  }
  std::string wanted = pattern_for_fnmatch(pattern);
  std::string without_dot_tail;
  if (wanted.size() >= 2 && wanted.compare(wanted.size() - 2, 2, ".*") == 0)
    without_dot_tail = wanted.substr(0, wanted.size() - 2);

  std::vector<std::string> found;
  while (const dirent* entry = readdir(directory)) {
    if (entry_is_folder(directory, entry)) continue;
    if (name_matches(entry->d_name, wanted, without_dot_tail)) found.emplace_back(entry->d_name);
  }
  closedir(directory);
  for (const std::string& name : found)
    if (!match(name.c_str(), context)) break;
  return int32_t(found.size());
}

int32_t platform_file_delete(const char* name) {
  file_fault_clear();
  if (file_fault_injected()) return -1;
  // An open file cannot be deleted where these programs come from; a lock shows it here.
  // (Between this look and the unlink another program could still open it.)
  if (file_in_use(name)) {
    file_fault_record(EWOULDBLOCK, false);
    return -1;
  }
  if (unlink(name) != 0) {
    file_fault_record_for(errno, name);
    return -1;
  }
  return 0;
}

int32_t platform_file_rename(const char* from, const char* to) {
  file_fault_clear();
  if (file_fault_injected()) return -1;
  struct stat info {};
  if (lstat(from, &info) != 0) {
    file_fault_record_for(errno, from);
    return -1;
  }
  // An open file keeps its name where these programs come from.
  if (file_in_use(from)) {
    file_fault_record(EWOULDBLOCK, false);
    return -1;
  }
  // Renaming onto an existing name replaces it here; there it is refused.
  if (lstat(to, &info) == 0) {
    file_fault_record(EEXIST, false);
    return -1;
  }
  if (rename(from, to) != 0) {
    file_fault_record_for(errno, to);
    return -1;
  }
  return 0;
}
