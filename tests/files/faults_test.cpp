// From system error numbers to BASIC error numbers: how the platform sorts errors, and
// which number OPEN, a read, KILL, a write and NAME report for each kind.
#include "runtime/files/files_internal.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(FileFaults, SystemErrorsReachTheNumbersEachStatementReports) {
  struct Case {
    const char* what;
    int32_t os_error;
    bool missing_folder;
    PlatformFileFault fault;
    int32_t open, read, remove, write, rename;
  } cases[] = {
      {"missing file", ENOENT, false, PLATFORM_FAULT_NOT_FOUND, 53, 75, 53, 75, 53},
      {"missing folder on the way", ENOENT, true, PLATFORM_FAULT_PATH_NOT_FOUND, 76, 75, 53, 75, 76},
      {"a file on the way", ENOTDIR, false, PLATFORM_FAULT_PATH_NOT_FOUND, 76, 75, 53, 75, 76},
      {"permission", EACCES, false, PLATFORM_FAULT_DENIED, 70, 70, 55, 70, 55},
      {"not permitted", EPERM, false, PLATFORM_FAULT_DENIED, 70, 70, 55, 70, 55},
      {"read-only medium", EROFS, false, PLATFORM_FAULT_DENIED, 70, 70, 55, 70, 55},
      {"lock held", EWOULDBLOCK, false, PLATFORM_FAULT_DENIED, 70, 70, 55, 70, 55},
      {"a folder", EISDIR, false, PLATFORM_FAULT_DENIED, 70, 70, 55, 70, 55},
      {"a running program", ETXTBSY, false, PLATFORM_FAULT_DENIED, 70, 70, 55, 70, 55},
      {"too many open files", EMFILE, false, PLATFORM_FAULT_EXHAUSTED, 53, 75, 53, 75, 75},
      {"too many in the system", ENFILE, false, PLATFORM_FAULT_EXHAUSTED, 53, 75, 53, 75, 75},
      {"input/output error", EIO, false, PLATFORM_FAULT_EXHAUSTED, 53, 75, 53, 75, 75},
      {"disk full", ENOSPC, false, PLATFORM_FAULT_FULL, 61, 75, 53, 61, 61},
      {"name too long", ENAMETOOLONG, false, PLATFORM_FAULT_OTHER, 53, 75, 53, 75, 75},
      {"a loop of links", ELOOP, false, PLATFORM_FAULT_OTHER, 53, 75, 53, 75, 75},
      {"a name that is taken", EEXIST, false, PLATFORM_FAULT_EXISTS, 53, 75, 53, 75, 58},
      {"file too large", EFBIG, false, PLATFORM_FAULT_FULL, 61, 75, 53, 61, 61},
      {"no error", 0, false, PLATFORM_FAULT_NONE, 53, 75, 53, 75, 75},
  };
  for (const Case& c : cases) {
    // ENOENT splits on missing_folder into NOT_FOUND or PATH_NOT_FOUND. Each statement then maps
    // the kind to its own number. For example, DENIED is 70 for open, read and write but 55 for
    // delete and rename, and EXISTS is 58 only for rename.
    PlatformFileFault fault = platform_file_fault_of(c.os_error, c.missing_folder);
    EXPECT_EQ(fault, c.fault) << c.what;
    EXPECT_EQ(file_error_of_open(fault), c.open) << c.what;
    // A read never reports 53 or 76: every kind except DENIED becomes 75. Even errno 0 (NONE) maps
    // to a nonzero number for every statement.
    EXPECT_EQ(file_error_of_read(fault), c.read) << c.what;
    EXPECT_EQ(file_error_of_delete(fault), c.remove) << c.what;
    EXPECT_EQ(file_error_of_write(fault), c.write) << c.what;
    EXPECT_EQ(file_error_of_rename(fault), c.rename) << c.what;
  }
}
