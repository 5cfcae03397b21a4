// OPEN on real files: what each mode does to the file and the record, the clauses, the
// fallbacks, names, and the error numbers of everything that can go wrong.
#include "tests/files/file_fixture.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace files_test;

using FileOpen = TempFolder;

// The stored modes in the table are 1 for RANDOM (mode 0 is treated as RANDOM), 2 for BINARY, 3
// for INPUT and 4 for OUTPUT and APPEND. Only RANDOM gets the default 128-byte record. A leading
// Ctrl+Z byte makes INPUT start at end, and APPEND starts at position 5, the length of "abcde".
TEST_F(FileOpen, EachModeLeavesFileAndRecordAsExpected) {
  struct Case {
    const char* what;
    const char* before;  // nullptr: no such file
    int32_t mode;
    const char* after;
    uint8_t stored_mode, readable, writable, at_end;
    int64_t position, record_length;
  } cases[] = {
      {"BINARY creates a missing file", nullptr, FILE_MODE_BINARY, "", 2, 1, 1, 0, 0, 0},
      {"BINARY keeps the contents", "abc", FILE_MODE_BINARY, "abc", 2, 1, 1, 0, 0, 0},
      {"mode 0 is RANDOM, 128-byte records", "abc", 0, "abc", 1, 1, 1, 0, 0, 128},
      {"RANDOM creates a missing file", nullptr, FILE_MODE_RANDOM, "", 1, 1, 1, 0, 0, 128},
      {"INPUT reads an existing file", "abc", FILE_MODE_INPUT, "abc", 3, 1, 0, 0, 0, 0},
      {"INPUT of an empty file", "", FILE_MODE_INPUT, "", 3, 1, 0, 0, 0, 0},
      {"INPUT of a file that starts with Ctrl+Z", "\x1a" "abc", FILE_MODE_INPUT,
       "\x1a" "abc", 3, 1, 0, 1, 0, 0},
      {"OUTPUT empties the file", "abc", FILE_MODE_OUTPUT, "", 4, 0, 1, 0, 0, 0},
      {"OUTPUT creates a missing file", nullptr, FILE_MODE_OUTPUT, "", 4, 0, 1, 0, 0, 0},
      {"APPEND keeps the contents and goes to the end", "abcde", FILE_MODE_APPEND, "abcde",
       4, 0, 1, 0, 5, 0},
      {"APPEND creates a missing file", nullptr, FILE_MODE_APPEND, "", 4, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    files_reset();
    // The file is removed first because cases with a null before skip the write, and they must
    // find no file at all.
    std::filesystem::remove(folder / "f");
    if (c.before) write("f", c.before);
    ASSERT_EQ(open_name(path("f"), c.mode, 1), 0) << c.what;
    const FileRecord* record = record_of(1);
    ASSERT_NE(record, nullptr) << c.what;
    EXPECT_EQ(contents("f"), c.after) << c.what;
    EXPECT_EQ(record->open, 1) << c.what;
    EXPECT_EQ(record->file_number, 1) << c.what;
    EXPECT_EQ(record->mode, c.stored_mode) << c.what;
    EXPECT_EQ(record->readable, c.readable) << c.what;
    EXPECT_EQ(record->writable, c.writable) << c.what;
    EXPECT_EQ(record->at_end, c.at_end) << c.what;
    EXPECT_EQ(record->position, c.position) << c.what;
    EXPECT_EQ(record->record_length, c.record_length) << c.what;
    // A record buffer exists exactly when the record length is nonzero, so only the RANDOM cases
    // have one.
    EXPECT_EQ(record->record_buffer != nullptr, c.record_length != 0) << c.what;
  }
}

// A length with given set to 1 must be -1, which means the default of 128, or lie in 1 through
// 2147483647. Zero, -2 and 2147483648 give error 5. With given set to 0 the length is ignored and
// the default is used.
TEST_F(FileOpen, RecordLengthRules) {
  struct Case {
    int64_t length;
    int32_t given;
    int32_t error;
    int64_t stored;
  } cases[] = {{16, 1, 0, 16},         {-1, 1, 0, 128},          {0, 1, 5, 0},
               {-2, 1, 5, 0},          {0, 0, 0, 128},           {1, 1, 0, 1},
               {2147483647, 1, 0, 2147483647}, {2147483648LL, 1, 5, 0}};
  for (const Case& c : cases) {
    files_reset();
    EXPECT_EQ(open_name(path("r"), FILE_MODE_RANDOM, 1, 0, 0, c.length, c.given), c.error)
        << "LEN " << c.length;
    // A refused LEN leaves the number free, so no half-opened record stays behind.
    if (c.error != 0) {
      EXPECT_EQ(file_number_state(1), 0) << "LEN " << c.length;
      continue;
    }
    const FileRecord* record = record_of(1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->record_length, c.stored) << "LEN " << c.length;
    // Buffers up to 4096 bytes are scanned to show they start zeroed. The 2147483647-byte case is
    // only checked for its stored length, not scanned byte by byte.
    if (c.stored <= 4096) {
      for (int64_t i = 0; i < c.stored; ++i) ASSERT_EQ(record->record_buffer[i], 0) << i;
    }
  }
}

// Access READ or WRITE narrows what the mode allows, and READ_WRITE widens APPEND to readable as
// well. The lock clause READ sets lock_read, WRITE sets lock_write and READ_WRITE sets both, while
// SHARED and NONE set neither.
TEST_F(FileOpen, ClausesSetAccessAndLocks) {
  write("f", "abc");
  struct Case {
    int32_t mode, access, lock;
    uint8_t readable, writable, lock_read, lock_write;
  } cases[] = {
      {FILE_MODE_BINARY, FILE_ACCESS_READ, FILE_LOCK_NONE, 1, 0, 0, 0},
      {FILE_MODE_BINARY, FILE_ACCESS_WRITE, FILE_LOCK_SHARED, 0, 1, 0, 0},
      {FILE_MODE_RANDOM, FILE_ACCESS_READ_WRITE, FILE_LOCK_READ_WRITE, 1, 1, 1, 1},
      {FILE_MODE_INPUT, FILE_ACCESS_NONE, FILE_LOCK_READ, 1, 0, 1, 0},
      {FILE_MODE_APPEND, FILE_ACCESS_READ_WRITE, FILE_LOCK_WRITE, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    files_reset();
    std::string row = "mode " + std::to_string(c.mode) + " access " + std::to_string(c.access) +
                      " lock " + std::to_string(c.lock);
    ASSERT_EQ(open_name(path("f"), c.mode, 1, c.access, c.lock), 0) << row;
    const FileRecord* record = record_of(1);
    EXPECT_EQ(record->readable, c.readable) << row;
    EXPECT_EQ(record->writable, c.writable) << row;
    EXPECT_EQ(record->lock_read, c.lock_read) << row;
    EXPECT_EQ(record->lock_write, c.lock_write) << row;
  }
}

// The edge cases of names, numbers and arguments, each on a fresh folder.
TEST_F(FileOpen, RefusalsGiveTheirErrorNumbersAndLeaveTheNumberFree) {
  // The folder "sub" and the file "plain" exist so the folder-opened-as-file and
  // file-used-as-folder cases have something to hit.
  std::filesystem::create_directories(folder / "sub");
  write("plain", "x");
  struct Case {
    const char* what;
    std::string name;
    int32_t mode, number, access, lock;
    int32_t error;
  } cases[] = {
      {"file number 0", path("n"), FILE_MODE_BINARY, 0, 0, 0, 52},
      {"negative file number", path("n"), FILE_MODE_BINARY, -3, 0, 0, 52},
      {"file number beyond the limit", path("n"), FILE_MODE_BINARY, FILE_NUMBER_LIMIT + 1, 0, 0,
       52},
      {"mode 6", path("n"), 6, 1, 0, 0, 5},
      {"negative mode", path("n"), -1, 1, 0, 0, 5},
      {"access clause 4", path("n"), FILE_MODE_BINARY, 1, 4, 0, 5},
      {"lock clause 5", path("n"), FILE_MODE_BINARY, 1, 0, 5, 5},
      {"INPUT of a missing file", path("missing"), FILE_MODE_INPUT, 1, 0, 0, 53},
      {"INPUT in a missing folder", path("nowhere/f"), FILE_MODE_INPUT, 1, 0, 0, 76},
      {"BINARY in a missing folder", path("nowhere/f"), FILE_MODE_BINARY, 1, 0, 0, 76},
      {"OUTPUT in a missing folder", path("nowhere/f"), FILE_MODE_OUTPUT, 1, 0, 0, 76},
      {"a file used as a folder", path("plain/f"), FILE_MODE_BINARY, 1, 0, 0, 76},
      {"BINARY of a folder", path("sub"), FILE_MODE_BINARY, 1, 0, 0, 70},
      {"RANDOM of a folder", path("sub"), FILE_MODE_RANDOM, 1, 0, 0, 70},
      {"INPUT of a folder", path("sub"), FILE_MODE_INPUT, 1, 0, 0, 70},
      {"OUTPUT of a folder", path("sub"), FILE_MODE_OUTPUT, 1, 0, 0, 70},
      {"APPEND of a folder, read access", path("sub"), FILE_MODE_APPEND, 1, 2, 0, 70},
      {"an empty name", "", FILE_MODE_INPUT, 1, 0, 0, 53},
      {"a serial port", "COM1:9600,N,8,1", FILE_MODE_RANDOM, 1, 0, 0, 68},
      {"a serial port in lower case", "com12:", FILE_MODE_BINARY, 1, 0, 0, 68},
  };
  for (const Case& c : cases) {
    files_reset();
    // Taken records are count minus free. Comparing them before and after the call shows that a
    // refused OPEN returns any record it took.
    int32_t records_free = FreeFileRecords.count;
    int32_t records = FileRecordTable.count;
    EXPECT_EQ(open_name(c.name, c.mode, c.number, c.access, c.lock), c.error) << c.what;
    EXPECT_EQ(FileRecordTable.count - FreeFileRecords.count, records - records_free)
        << c.what << ": a record stayed taken";
    // Only numbers in range can report the free state 0, because out-of-range numbers always
    // report -2.
    if (c.number >= 1 && c.number <= FILE_NUMBER_LIMIT) {
      EXPECT_EQ(file_number_state(c.number), 0) << c.what;
    }
  }
  // None of the missing-folder cases created the folder, and BINARY on "plain/f" left "plain" as
  // it was.
  EXPECT_FALSE(exists("nowhere"));
  EXPECT_EQ(contents("plain"), "x");
}

TEST_F(FileOpen, NumberAlreadyOpenIsRefusedWithoutTouchingEitherFile) {
  write("first", "keep");
  write("second", "also");
  ASSERT_EQ(open_name(path("first"), FILE_MODE_BINARY, 4), 0);
  // The second OPEN is refused with 55 before it touches "second". OUTPUT would have emptied that
  // file, so its old contents show the number was checked first.
  EXPECT_EQ(open_name(path("second"), FILE_MODE_OUTPUT, 4), 55);
  EXPECT_EQ(contents("second"), "also");
  EXPECT_EQ(record_of(4)->mode, FILE_MODE_BINARY);
}

TEST_F(FileOpen, NamesEndAtAZeroByteAndUseEitherSeparator) {
  std::filesystem::create_directories(folder / "sub");
  std::string with_zero = path("short") + std::string("\0tail", 5);
  // The zero byte ends the name, so only "short" may be created, with nothing from the tail.
  ASSERT_EQ(open_name(with_zero, FILE_MODE_BINARY, 1), 0);
  EXPECT_TRUE(exists("short"));
  int entries = 0;
  // The loop counts every entry in the folder, so a second file named with the tail would raise
  // the count above 2.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries += entry.exists();
  EXPECT_EQ(entries, 2) << "only \"short\" and \"sub\" should be there";
  // Backslashes act as folder separators, so this names inner.bin inside sub.
  std::string backslashed = folder.string() + "\\sub\\inner.bin";
  ASSERT_EQ(open_name(backslashed, FILE_MODE_BINARY, 2), 0);
  EXPECT_TRUE(exists("sub/inner.bin"));
}

// Faults the system gives only without full privileges (read-only media, refused
// permissions), injected because the tests run as root.
TEST_F(FileOpen, SystemRefusalsAndFailuresMapToErrorNumbers) {
  write("f", "abc");
  struct Case {
    const char* what;
    // The cases show that BINARY and RANDOM without an access clause try read-write, then
    // read-only, then write-only. With one failing call the file opens readable, with two it opens
    // writable, and with three the open gives 70. For INPUT the second call is a first read and
    // the third a return to the start, and for APPEND the second call is the move to the end.
    int32_t os_error, nth, calls, mode, access;  // nth: the file call that fails first
    int32_t error;
    uint8_t readable, writable;  // when opened
  } cases[] = {
      {"read-only medium for OUTPUT", EROFS, 1, 1, FILE_MODE_OUTPUT, 0, 70, 0, 0},
      {"permission refused for INPUT", EACCES, 1, 1, FILE_MODE_INPUT, 0, 70, 0, 0},
      {"not permitted", EPERM, 1, 1, FILE_MODE_APPEND, 0, 70, 0, 0},
      {"too many open files", EMFILE, 1, 1, FILE_MODE_INPUT, 0, 53, 0, 0},
      {"too many files in the system", ENFILE, 1, 1, FILE_MODE_INPUT, 0, 53, 0, 0},
      {"input/output error", EIO, 1, 1, FILE_MODE_OUTPUT, 0, 53, 0, 0},
      {"name too long", ENAMETOOLONG, 1, 1, FILE_MODE_OUTPUT, 0, 53, 0, 0},
      {"BINARY falls back to read-only", EACCES, 1, 1, FILE_MODE_BINARY, 0, 0, 1, 0},
      {"BINARY falls back to write-only", EROFS, 1, 2, FILE_MODE_RANDOM, 0, 0, 0, 1},
      {"BINARY refused three times", EACCES, 1, 3, FILE_MODE_BINARY, 0, 70, 0, 0},
      {"an access clause removes the fallbacks", EACCES, 1, 1, FILE_MODE_BINARY,
       FILE_ACCESS_READ_WRITE, 70, 0, 0},
      {"INPUT whose first read fails", EIO, 2, 1, FILE_MODE_INPUT, 0, 75, 0, 0},
      {"INPUT whose first read is refused", EACCES, 2, 1, FILE_MODE_INPUT, 0, 70, 0, 0},
      {"INPUT whose return to the start fails", EIO, 3, 1, FILE_MODE_INPUT, 0, 75, 0, 0},
      {"APPEND whose move to the end fails", EIO, 2, 1, FILE_MODE_APPEND, 0, 53, 0, 0},
  };
  for (const Case& c : cases) {
    files_reset();
    // The fault is set for this case only, and files_reset runs first so number 1 is free.
    platform_file_fault_inject(c.os_error, c.nth, c.calls);
    int32_t error = open_name(path("f"), c.mode, 1, c.access);
    EXPECT_EQ(error, c.error) << c.what;
    if (c.error == 0) {
      ASSERT_NE(record_of(1), nullptr) << c.what;
      EXPECT_EQ(record_of(1)->readable, c.readable) << c.what;
      EXPECT_EQ(record_of(1)->writable, c.writable) << c.what;
    } else {
      EXPECT_EQ(file_number_state(1), 0) << c.what;
    }
  }
  // Every faulted open, including those for OUTPUT, left "abc" in the file.
  EXPECT_EQ(contents("f"), "abc");
}

// Real permission bits; root ignores them, so this runs only without privileges (the
// injected cases above cover the same numbers everywhere).
TEST_F(FileOpen, ReadOnlyFilesAndFoldersWithoutPrivileges) {
  // Root bypasses the permission bits, so the expected refusals would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root is not stopped by permission bits";
  namespace fs = std::filesystem;
  write("ro", "abc");
  fs::create_directories(folder / "locked");
  write("locked/inside", "x");
  // The file keeps only owner read. The folder keeps read and search but loses write, so nothing
  // can be created in it or removed from it.
  fs::permissions(folder / "ro", fs::perms::owner_read);
  fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  // BINARY falls back to read-only on a file that cannot be written, as in the injected case with
  // one failing call.
  EXPECT_EQ(open_name(path("ro"), FILE_MODE_BINARY, 1), 0);
  EXPECT_EQ(record_of(1)->readable, 1);
  EXPECT_EQ(record_of(1)->writable, 0);
  EXPECT_EQ(open_name(path("ro"), FILE_MODE_OUTPUT, 2), 70);
  EXPECT_EQ(open_name(path("ro"), FILE_MODE_APPEND, 2), 70);
  EXPECT_EQ(open_name(path("locked/new"), FILE_MODE_BINARY, 2), 70);
  // Deleting a file in a folder without write permission is refused with 55 here.
  EXPECT_EQ(kill_name(path("locked/inside")), 55);
  EXPECT_EQ(contents("ro"), "abc");
  // The folder gets its write bit back so its entries can be removed again.
  fs::permissions(folder / "locked", fs::perms::owner_all);
}

// A pipe where a file is expected: nothing waits for a writer that never comes.
TEST_F(FileOpen, PipeNeverBlocksOpenOrRead) {
  // A named pipe with no writer blocks an ordinary open for reading, so these opens show the
  // runtime does not wait.
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  for (int32_t mode : {FILE_MODE_INPUT, FILE_MODE_BINARY}) {
    files_reset();
    ASSERT_EQ(open_name(path("pipe"), mode, 1), 0) << "mode " << mode;
    char buffer[3] = {'x', 'x', 'x'};
    // Position -1 reads at the current position. With no writer nothing arrives, so the buffer
    // gets zeros and at_end is set.
    EXPECT_EQ(statement([&] { file_read_at(1, -1, buffer, 3); }), 0) << "mode " << mode;
    EXPECT_EQ(std::string(buffer, 3), std::string(3, '\0')) << "mode " << mode;
    EXPECT_EQ(record_of(1)->at_end, 1) << "mode " << mode;
    // A pipe cannot be positioned, so a read at byte 5 gives 54.
    EXPECT_EQ(statement([&] { file_read_at(1, 5, buffer, 3); }), 54) << "mode " << mode;
  }
}
