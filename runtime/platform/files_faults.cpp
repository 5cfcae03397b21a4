// What went wrong in a file call: system error numbers sorted into the few kinds the file
// statements report, the last fault of each thread, and faults injected by tests.
#include "runtime/platform/files_internal.h"
#include "runtime/util/fault_countdown.h"

#include <cerrno>

namespace {

struct FaultOfError {
  int32_t os_error;
  PlatformFileFault fault;
};

// ENOENT is decided by the caller (a missing file, or a missing folder on the way).
// A folder where a file is expected (EISDIR) and a running program's file (ETXTBSY) are
// refusals, as they are where these programs come from.
constexpr FaultOfError FAULTS_OF_ERRORS[] = {
    {ENOTDIR, PLATFORM_FAULT_PATH_NOT_FOUND},
    {EACCES, PLATFORM_FAULT_DENIED},
    {EPERM, PLATFORM_FAULT_DENIED},
    {EROFS, PLATFORM_FAULT_DENIED},
    {EWOULDBLOCK, PLATFORM_FAULT_DENIED},
    {EAGAIN, PLATFORM_FAULT_DENIED},
    {EISDIR, PLATFORM_FAULT_DENIED},
    {ETXTBSY, PLATFORM_FAULT_DENIED},
    {EMFILE, PLATFORM_FAULT_EXHAUSTED},
    {ENFILE, PLATFORM_FAULT_EXHAUSTED},
    {EIO, PLATFORM_FAULT_EXHAUSTED},
    {ENOSPC, PLATFORM_FAULT_FULL},
    {EFBIG, PLATFORM_FAULT_FULL},
    {EDQUOT, PLATFORM_FAULT_FULL},
    {EEXIST, PLATFORM_FAULT_EXISTS},
};

// Per thread, as the system's own error number is: the program thread's file statements
// never see a fault left by the shutdown's close on the main-loop thread.
thread_local PlatformFileFault LastFault = PLATFORM_FAULT_NONE;
thread_local int32_t InjectedError = 0;
thread_local FaultCountdown InjectedFault;
thread_local int32_t InjectedCalls = 0;  // failing calls still to come, the armed one included

}  // namespace

PlatformFileFault platform_file_fault_of(int32_t os_error, bool missing_folder) {
  if (os_error == 0) return PLATFORM_FAULT_NONE;
  if (os_error == ENOENT)
    return missing_folder ? PLATFORM_FAULT_PATH_NOT_FOUND : PLATFORM_FAULT_NOT_FOUND;
  for (const FaultOfError& entry : FAULTS_OF_ERRORS)
    if (entry.os_error == os_error) return entry.fault;
  return PLATFORM_FAULT_OTHER;
}

PlatformFileFault platform_file_last_fault() { return LastFault; }

void platform_file_fault_inject(int32_t os_error, int32_t nth, int32_t calls) {
  InjectedError = os_error;
  InjectedCalls = nth > 0 && calls > 0 ? calls : 0;
  fault_arm(InjectedFault, InjectedCalls > 0 ? nth : 0);
}

void file_fault_clear() { LastFault = PLATFORM_FAULT_NONE; }

void file_fault_record(int32_t os_error, bool missing_folder) {
  LastFault = platform_file_fault_of(os_error, missing_folder);
}

bool file_fault_injected() {
  if (!fault_next(InjectedFault)) return false;
  // A run of failing calls: each one arms the very next call until the run is over.
  if (--InjectedCalls > 0) fault_arm(InjectedFault, 1);
  file_fault_record(InjectedError, false);
  return true;
}
