// The BASIC error numbers that the file statements report for each kind of system fault.
#include "runtime/files/files_internal.h"

namespace {

struct FaultNumbers {
  PlatformFileFault fault;
  int32_t open, read, remove, write, rename;
};

// A missing folder matters only to OPEN; a refusal on delete means "in use" (55).
// A full medium matters only to writing; a taken name only to renaming (58).
constexpr FaultNumbers FAULT_NUMBERS[] = {
    {PLATFORM_FAULT_NOT_FOUND, 53, 75, 53, 75, 53},
    {PLATFORM_FAULT_PATH_NOT_FOUND, 76, 75, 53, 75, 76},
    {PLATFORM_FAULT_DENIED, 70, 70, 55, 70, 55},
    {PLATFORM_FAULT_EXHAUSTED, 53, 75, 53, 75, 75},
    {PLATFORM_FAULT_FULL, 61, 75, 53, 61, 61},
    {PLATFORM_FAULT_EXISTS, 53, 75, 53, 75, 58},
};
constexpr FaultNumbers OTHER_FAULT = {PLATFORM_FAULT_OTHER, 53, 75, 53, 75, 75};

const FaultNumbers& numbers_of(PlatformFileFault fault) {
  for (const FaultNumbers& entry : FAULT_NUMBERS)
    if (entry.fault == fault) return entry;
  return OTHER_FAULT;
}

}  // namespace

int32_t file_error_of_open(PlatformFileFault fault) { return numbers_of(fault).open; }
int32_t file_error_of_read(PlatformFileFault fault) { return numbers_of(fault).read; }
int32_t file_error_of_delete(PlatformFileFault fault) { return numbers_of(fault).remove; }
int32_t file_error_of_write(PlatformFileFault fault) { return numbers_of(fault).write; }
int32_t file_error_of_rename(PlatformFileFault fault) { return numbers_of(fault).rename; }
