// KILL: deletes the files of one folder that match the last part of a name, stopping at
// the first file that cannot be deleted.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

namespace {

struct KillRun {
  std::string folder;  // with its separator, or empty for the working directory
  int32_t deleted;
  int32_t error;       // of the deletion that failed, 0 while none did
};

bool kill_match(const char* name, void* context) {
  KillRun& run = *static_cast<KillRun*>(context);
  std::string path = run.folder + name;
  if (platform_file_delete(path.c_str()) != 0) {
    run.error = file_error_of_delete(platform_file_last_fault());
    return false;
  }
  ++run.deleted;
  return true;
}

}  // namespace

void file_kill_bytes(const uint8_t* pattern, int32_t pattern_length) {
  if (error_pending()) return;
  std::string native = file_name_native(pattern, pattern_length);
  size_t split = native.rfind('/');
  KillRun run{split == std::string::npos ? std::string() : native.substr(0, split + 1), 0, 0};
  std::string name_pattern = split == std::string::npos ? native : native.substr(split + 1);
  // An unreadable or missing folder matches nothing.
  platform_file_find(run.folder.c_str(), name_pattern.c_str(), kill_match, &run);
  if (run.error != 0)
    error_raise(run.error);
  else if (run.deleted == 0)
    error_raise(53);
}
