// GET # and the raw read on real files: positions, records, short reads at the end, and
// the error numbers of bad numbers, modes, positions and failing reads.
#include "tests/files/file_fixture.h"

#include <cerrno>

using namespace files_test;

using FileRead = TempFolder;

namespace {
// Byte n of the file, counting from 1, is digit n-1, so a read's content shows where it came from.
const std::string DIGITS = "0123456789ABCDEF";  // 16 bytes
}

// The record keeps a 0-based position. A given position p moves it to p-1, and each read adds the
// bytes actually found. For example, 15 with four bytes asked moves to 14, finds "EF" and ends at
// 16 with at_end set. At 1000 it finds nothing and stays at 999. A read that fills its block, even
// an empty one, clears at_end.
TEST_F(FileRead, GetOnABinaryFileFollowsPositions) {
  write("f", DIGITS);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 1), 0);
  struct Case {
    const char* what;
    int64_t position;  // 0 = not given
    int32_t length;
    std::string bytes;
    int64_t position_after;
    uint8_t at_end;
  } cases[] = {
      {"first 4 bytes", 0, 4, "0123", 4, 0},
      {"the next 4 continue", 0, 4, "4567", 8, 0},
      {"a given position is 1-based", 3, 2, "23", 4, 0},
      {"the last byte", 16, 1, "F", 16, 0},
      {"4 bytes at the end: zeros, at end", 0, 4, std::string(4, '\0'), 16, 1},
      {"a full read clears at end", 1, 1, "0", 1, 0},
      {"2 of 4 bytes left", 15, 4, std::string("EF\0\0", 4), 16, 1},
      {"far beyond the end", 1000, 3, std::string(3, '\0'), 999, 1},
      {"an empty block", 5, 0, "", 4, 0},
  };
  for (const Case& c : cases) {
    std::string buffer(size_t(c.length), 'x');
    EXPECT_EQ(get_bytes(1, c.position, c.position != 0, buffer.data(), c.length), 0) << c.what;
    EXPECT_EQ(buffer, c.bytes) << c.what;
    EXPECT_EQ(record_of(1)->position, c.position_after) << c.what;
    EXPECT_EQ(record_of(1)->at_end, c.at_end) << c.what;
  }
}

// A record number n moves to byte (n-1)*4, and every GET moves on a whole record whatever the
// block's length, so a 2-byte block still ends at 4. Record 9 is past the file's 16 bytes, so it
// reads zeros and ends at 32.
TEST_F(FileRead, GetOnARandomFileReadsWholeRecords) {
  write("f", DIGITS);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_RANDOM, 1, 0, 0, 4, 1), 0);
  struct Case {
    const char* what;
    int64_t record;  // 0 = not given
    int32_t length;
    std::string bytes;
    int64_t position_after;
    int32_t error;
  } cases[] = {
      {"record 2", 2, 4, "4567", 8, 0},
      {"then record 3", 0, 4, "89AB", 12, 0},
      {"a short block moves on a whole record", 1, 2, "01", 4, 0},
      {"and the next starts there", 0, 4, "4567", 8, 0},
      {"a block longer than the record", 1, 5, "xxxxx", 8, 59},
      {"record beyond the end: zeros", 9, 4, std::string(4, '\0'), 32, 0},
  };
  for (const Case& c : cases) {
    std::string buffer(size_t(c.length), 'x');
    EXPECT_EQ(get_bytes(1, c.record, c.record != 0, buffer.data(), c.length), c.error) << c.what;
    EXPECT_EQ(buffer, c.bytes) << c.what;
    EXPECT_EQ(record_of(1)->position, c.position_after) << c.what;
  }
  char byte = 'x';
  // Record 0 is refused with 63, as a byte position 0 is.
  EXPECT_EQ(get_bytes(1, 0, 1, &byte, 1), 63) << "record 0";
}

TEST_F(FileRead, GetRefusesBadNumbersModesPositionsAndBlocks) {
  write("f", DIGITS);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 1), 0);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_INPUT, 2), 0);
  ASSERT_EQ(open_name(path("o"), FILE_MODE_OUTPUT, 3), 0);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 4, FILE_ACCESS_WRITE), 0);
  // A record length of 2^40 exceeds the largest allowed length, so OPEN gives 5 and number 5 stays
  // free for the next line.
  ASSERT_EQ(open_name(path("f"), FILE_MODE_RANDOM, 5, 0, 0, 1LL << 40, 1), 5);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_RANDOM, 5, 0, 0, 1LL << 20, 1), 0);
  // Each refusal must leave all four 'x' bytes, so nothing is written before the checks fail.
  char buffer[4] = {'x', 'x', 'x', 'x'};
  struct Case {
    const char* what;
    int32_t number;
    int64_t position;
    int32_t given;
    int32_t error;
  } cases[] = {
      {"file number 0", 0, 0, 0, 52},
      {"a number that is not open", 9, 0, 0, 52},
      {"a huge number", 2147483647, 0, 0, 52},
      {"a connection handle (none exist)", -1, 0, 0, 258},
      {"INPUT mode", 2, 0, 0, 54},
      {"OUTPUT mode", 3, 0, 0, 54},
      {"not readable", 4, 0, 0, 75},
      {"position 0", 1, 0, 1, 63},
      {"negative position", 1, -5, 1, 63},
      {"lowest position", 1, INT64_MIN, 1, 63},
      {"record number whose byte offset overflows", 5, INT64_MAX / 2, 1, 63},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(get_bytes(c.number, c.position, c.given, buffer, 4), c.error) << c.what;
    EXPECT_EQ(std::string(buffer, 4), "xxxx") << c.what;
  }
  // A descriptor with no memory behind it.
  EXPECT_EQ(get_bytes(1, 0, 0, nullptr, 4), 5);
  EXPECT_EQ(statement([] { file_get(1, 0, nullptr, 0); }), 5);
  // A negative length is an empty block: nothing read, no error.
  EXPECT_EQ(get_bytes(1, 0, 0, buffer, -3), 0);
  // Number 1 has not moved during the refusals, so its position is still 0 after the empty read.
  EXPECT_EQ(record_of(1)->position, 0);
}

// Here positions count from 0, so 10 reads bytes 10 through 12 ("ABC"), and -1 means the current
// position. Every other negative position, or a negative count, gives 5 and leaves the buffer and
// the position (3) unchanged.
TEST_F(FileRead, ReadAtReadsAtAByteOrTheCurrentPosition) {
  write("f", DIGITS);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_INPUT, 1), 0);
  struct Case {
    const char* what;
    int64_t position;
    int64_t count;
    std::string bytes;
    int64_t position_after;
    uint8_t at_end;
    int32_t error;
  } cases[] = {
      {"at byte 10", 10, 3, "ABC", 13, 0, 0},
      {"at the current position", -1, 2, "DE", 15, 0, 0},
      {"from byte 0", 0, 1, "0", 1, 0, 0},
      {"past the end", 14, 4, std::string("EF\0\0", 4), 16, 1, 0},
      {"nothing", 3, 0, "", 3, 0, 0},
      {"a negative position other than -1", -2, 1, "x", 3, 0, 5},
      {"a negative count", 0, -1, "", 3, 0, 5},
  };
  for (const Case& c : cases) {
    // The buffer is only as long as the expected bytes, so the error cases have a single 'x' that
    // must survive.
    std::string buffer(c.bytes.empty() ? 0 : c.bytes.size(), 'x');
    EXPECT_EQ(statement([&] { file_read_at(1, c.position, buffer.data(), c.count); }), c.error)
        << c.what;
    EXPECT_EQ(buffer, c.bytes) << c.what;
    EXPECT_EQ(record_of(1)->position, c.position_after) << c.what;
    EXPECT_EQ(record_of(1)->at_end, c.at_end) << c.what;
  }
  // Another file: one open for INPUT is not opened for APPEND as well (55).
  ASSERT_EQ(open_name(path("g"), FILE_MODE_APPEND, 2), 0);
  char byte = 0;
  // An APPEND file is not readable, a free number gives 52, a negative number gives 258 as a
  // connection handle, and a null buffer gives 5.
  EXPECT_EQ(statement([&] { file_read_at(2, 0, &byte, 1); }), 75);
  EXPECT_EQ(statement([&] { file_read_at(3, 0, &byte, 1); }), 52);
  EXPECT_EQ(statement([&] { file_read_at(-2, 0, &byte, 1); }), 258);
  EXPECT_EQ(statement([&] { file_read_at(1, 0, nullptr, 1); }), 5);
}

// Failing disks and refused reads, injected (the tests run with full privileges).
TEST_F(FileRead, FailingReadsAndMovesGiveTheirErrorNumbers) {
  write("f", DIGITS);
  ASSERT_EQ(open_name(path("f"), FILE_MODE_BINARY, 1), 0);
  struct Case {
    const char* what;
    // Without a position the read is the first file call. With a position the move comes first and
    // the read second, which is why the read faults use nth 2 there.
    int32_t os_error, nth;  // the file call that fails: 1 the first
    int64_t position;  // 0 = not given
    int32_t error;
  } cases[] = {
      {"input/output error", EIO, 1, 0, 75},
      {"refused read", EACCES, 1, 0, 70},
      {"lock violation", EWOULDBLOCK, 2, 3, 70},
      {"unknown failure", EINVAL, 2, 3, 75},
      {"failing move to the position", EINVAL, 1, 3, 54},
  };
  for (const Case& c : cases) {
    platform_file_fault_inject(c.os_error, c.nth, 1);
    char buffer[2] = {'x', 'x'};
    EXPECT_EQ(get_bytes(1, c.position, c.position != 0, buffer, 2), c.error) << c.what;
    // The fault is cleared after each case so it cannot reach the next one.
    platform_file_fault_inject(0, 0, 0);
  }
  // The file is still usable afterwards, at a position that matches its file pointer.
  char buffer[2] = {};
  // Reading at 5 takes "45", and the next read without a position must take "67". This shows the
  // record's position and the system's file pointer agree after the failures.
  ASSERT_EQ(get_bytes(1, 5, 1, buffer, 2), 0);
  ASSERT_EQ(get_bytes(1, 0, 0, buffer, 2), 0);
  EXPECT_EQ(std::string(buffer, 2), "67");
}
