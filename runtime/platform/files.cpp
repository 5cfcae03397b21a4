// Files on the system: open with access, share-deny (an advisory whole-file lock) and
// creation, read, seek and close. Handles are plain descriptors; every call records its
// fault for platform_file_last_fault.
#include "runtime/platform/files_internal.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder on the way is missing when the name's folder part is not an existing folder.
bool folder_missing(const char* name) {
  std::string folder(name);
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return false;  // the working directory
  folder.resize(slash == 0 ? 1 : slash);
  struct stat info {};
  return stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode);
}

// Fails the open on `descriptor` with `os_error`, closing it.
PlatformFile open_fail(int descriptor, int os_error) {
  close(descriptor);
  file_fault_record(os_error, false);
  return PLATFORM_FILE_NONE;
}

}  // namespace

void file_fault_record_for(int32_t os_error, const char* name) {
  file_fault_record(os_error, os_error == ENOENT && folder_missing(name));
}

PlatformFile platform_file_open(const char* name, uint32_t access, uint32_t deny,
                                PlatformCreation creation) {
  file_fault_clear();
  if (file_fault_injected()) return PLATFORM_FILE_NONE;
  bool reading = (access & PLATFORM_ACCESS_READ) != 0;
  bool writing = (access & PLATFORM_ACCESS_WRITE) != 0;
  // Not blocking: opening a pipe must not wait for its other end.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  flags |= reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
  if (creation != PLATFORM_OPEN_EXISTING) flags |= O_CREAT;
  int descriptor;
  do descriptor = open(name, flags, 0666);
  while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) {
    file_fault_record_for(errno, name);
    return PLATFORM_FILE_NONE;
  }
  struct stat info {};
  if (fstat(descriptor, &info) != 0) return open_fail(descriptor, errno);
  // Opening a folder read-only succeeds here but is refused where these programs come from.
  if (S_ISDIR(info.st_mode)) return open_fail(descriptor, EISDIR);

  int result;
  do result = flock(descriptor, (deny != 0 ? LOCK_EX : LOCK_SH) | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result != 0 && errno == EWOULDBLOCK) return open_fail(descriptor, EWOULDBLOCK);
  // Any other refusal means the file system keeps no such locks: go on without one.

  if (S_ISREG(info.st_mode)) fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  // Emptied only now that the lock is held, never while another opener denies it.
  if (creation == PLATFORM_OPEN_EMPTY && info.st_size > 0 && ftruncate(descriptor, 0) != 0) {
    int error = errno;
    // A handle without write access cannot empty the file: a refusal, not a mystery.
    return open_fail(descriptor, error == EBADF || error == EINVAL ? EACCES : error);
  }
  return descriptor;
}

int64_t platform_file_read(PlatformFile file, void* buffer, int64_t count, bool* failed) {
  *failed = false;
  file_fault_clear();
  if (file_fault_injected()) {
    *failed = true;
    return 0;
  }
  auto* bytes = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    size_t chunk = size_t(std::min<int64_t>(count - done, int64_t(1) << 30));
    ssize_t got = read(file, bytes + done, chunk);
    if (got > 0) {
      done += got;
      continue;
    }
    if (got == 0) break;
    if (errno == EINTR) continue;
    // A pipe or device with nothing more to give now: a short read, like the end of a file.
    if (errno == EAGAIN || errno == EWOULDBLOCK) break;
    file_fault_record(errno, false);
    *failed = true;
    break;
  }
  return done;
}

int64_t platform_file_seek(PlatformFile file, int64_t position) {
  file_fault_clear();
  if (file_fault_injected()) return -1;
  off_t result = lseek(file, off_t(position), SEEK_SET);
  if (result < 0) file_fault_record(errno, false);
  return int64_t(result);
}

int64_t platform_file_seek_end(PlatformFile file) {
  file_fault_clear();
  if (file_fault_injected()) return -1;
  off_t result = lseek(file, 0, SEEK_END);
  if (result < 0) file_fault_record(errno, false);
  return int64_t(result);
}

void platform_file_close(PlatformFile file) {
  // The descriptor is gone even when close reports an error; there is nothing to retry.
  if (file != PLATFORM_FILE_NONE) close(file);
}

void platform_file_name_native(char* name) {
  for (char* c = name; *c != '\0'; ++c)
    if (*c == '\\') *c = '/';
}
