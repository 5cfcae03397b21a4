// Writing files and asking their length and identity: the calls that the buffered writes
// of the file statements, LOF and OPEN's check for a file open twice rest on.
#include "runtime/platform/files_internal.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

int64_t platform_file_write(PlatformFile file, const void* buffer, int64_t count) {
  file_fault_clear();
  if (file_fault_injected()) return 0;
  const auto* bytes = static_cast<const char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    size_t chunk = size_t(std::min<int64_t>(count - done, int64_t(1) << 30));
    ssize_t put = write(file, bytes + done, chunk);
    if (put > 0) {
      done += put;
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing and reports nothing: the medium has no room.
    file_fault_record(put == 0 ? ENOSPC : errno, false);
    break;
  }
  return done;
}

int64_t platform_file_size(PlatformFile file) {
  file_fault_clear();
  if (file_fault_injected()) return -1;
  struct stat info {};
  if (fstat(file, &info) != 0) {
    file_fault_record(errno, false);
    return -1;
  }
  return int64_t(info.st_size);
}

bool platform_file_identity_of_name(const char* name, PlatformFileIdentity* identity) {
  struct stat info {};
  if (stat(name, &info) != 0) return false;
  *identity = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
  return true;
}

bool platform_file_identity(PlatformFile file, PlatformFileIdentity* identity) {
  struct stat info {};
  if (fstat(file, &info) != 0) return false;
  *identity = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
  return true;
}
