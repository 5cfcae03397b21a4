// The BASIC error numbers that the file statements report for each kind of system fault.
#include "runtime/files/files_internal.h"

namespace {

struct FaultNumbers {
  PlatformFileFault fault;
  int32_t open, read, remove;
};

// A missing folder matters only to OPEN; a refusal on delete means "in use" (55).
constexpr FaultNumbers FAULT_NUMBERS[] = {
    {PLATFORM_FAULT_NOT_FOUND, 53, 75, 53},
    {PLATFORM_FAULT_PATH_NOT_FOUND, 76, 75, 53},
    {PLATFORM_FAULT_DENIED, 70, 70, 55},
    {PLATFORM_FAULT_EXHAUSTED, 53, 75, 53},
};
constexpr FaultNumbers OTHER_FAULT = {PLATFORM_FAULT_OTHER, 53, 75, 53};

const FaultNumbers& numbers_of(PlatformFileFault fault) {
  for (const FaultNumbers& entry : FAULT_NUMBERS)
    if (entry.fault == fault) return entry;
  return OTHER_FAULT;
}

}  // namespace

int32_t file_error_of_open(PlatformFileFault fault) { return numbers_of(fault).open; }
int32_t file_error_of_read(PlatformFileFault fault) { return numbers_of(fault).read; }
int32_t file_error_of_delete(PlatformFileFault fault) { return numbers_of(fault).remove; }
