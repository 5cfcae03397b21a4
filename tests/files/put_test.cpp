// PUT # on real files: BINARY blocks at byte positions, RANDOM whole records (the block and
// zeros), positions after each, and LOC, SEEK and LOF as they follow.
#include "tests/files/file_fixture.h"

using namespace files_test;

using FilePut = TempFolder;

namespace {

// The statement wrapper returns the raised error number, or 0. A position of 0 also clears the
// given flag, so 0 means "where the last PUT or GET left off".
int32_t put_bytes(int32_t number, int64_t position, const std::string& bytes) {
  return statement([&] {
    MemoryBlock block{};
    memory_block_set(&block, const_cast<char*>(bytes.data()), int32_t(bytes.size()));
    file_put(number, position, &block, position != 0);
  });
}

}  // namespace

// The cases run in order on one file, each continuing from the last. LOC is the last byte written
// and SEEK the next one, both counted from 1. For example, "XY" at 2 fills bytes 2 and 3, giving
// LOC 3 and SEEK 4. "z" at 9, with six bytes in the file, leaves bytes 7 and 8 as zeros.
TEST_F(FilePut, BinaryBlocksLandAtTheirBytes) {
  ASSERT_EQ(open_name(path("b"), FILE_MODE_BINARY, 1), 0);
  struct Case {
    const char* what;
    int64_t position;  // 0 = not given
    std::string bytes;
    std::string file_after;
    int64_t loc, seek;
  } cases[] = {
      {"at the start", 0, "abcd", "abcd", 4, 5},
      {"goes on after it", 0, "ef", "abcdef", 6, 7},
      {"over earlier bytes", 2, "XY", "aXYdef", 3, 4},
      {"beyond the end: a gap of zeros", 9, "z", std::string("aXYdef\0\0z", 9), 9, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(put_bytes(1, c.position, c.bytes), 0) << c.what;
    EXPECT_EQ(contents("b"), c.file_after) << c.what;
    EXPECT_EQ(file_loc(1), c.loc) << c.what;
    EXPECT_EQ(file_seek_get(1), c.seek) << c.what;
    EXPECT_EQ(file_length(1), int64_t(c.file_after.size())) << c.what;
  }
}

// With 4-byte records, LOC counts records and record n starts at byte (n-1)*4. The 5-byte block
// does not fit a record, so it gives 59 and leaves both the file and LOC 2 as they were.
TEST_F(FilePut, RandomRecordsAreWrittenWhole) {
  ASSERT_EQ(open_name(path("r"), FILE_MODE_RANDOM, 1, 0, 0, 4, 1), 0);
  struct Case {
    const char* what;
    int64_t record;  // 0 = not given
    std::string bytes;
    std::string file_after;
    int64_t loc;
    int32_t error;
  } cases[] = {
      {"record 1, padded with zeros", 0, "ab", std::string("ab\0\0", 4), 1, 0},
      {"record 3 leaves record 2 zeros", 3, "wxyz", std::string("ab\0\0\0\0\0\0wxyz", 12), 3, 0},
      {"record 2 then", 2, "mn", std::string("ab\0\0mn\0\0wxyz", 12), 2, 0},
      {"a block longer than the record", 1, "12345", std::string("ab\0\0mn\0\0wxyz", 12), 2, 59},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(put_bytes(1, c.record, c.bytes), c.error) << c.what;
    EXPECT_EQ(contents("r"), c.file_after) << c.what;
    EXPECT_EQ(file_loc(1), c.loc) << c.what;
  }
  // SEEK sets the next record to 3, and a GET without a position then reads that record's bytes.
  EXPECT_EQ(statement([] { file_seek_set(1, 3); }), 0);
  EXPECT_EQ(file_seek_get(1), 3);
  char record[4] = {};
  EXPECT_EQ(get_bytes(1, 0, 0, record, 4), 0);
  EXPECT_EQ(std::string(record, 4), "wxyz") << "GET reads where SEEK put it";
}

// Text goes into the file buffer first. PUT must write that buffer out before its own byte, or the
// "!" would land before "text".
TEST_F(FilePut, TextWrittenThroughTheBufferComesBeforeAPut) {
  ASSERT_EQ(open_name(path("b"), FILE_MODE_BINARY, 1), 0);
  const std::string text = "text";
  file_write_bytes(1, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  EXPECT_EQ(put_bytes(1, 0, "!"), 0);
  EXPECT_EQ(contents("b"), "text!");
}
