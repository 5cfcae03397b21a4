// File numbers: their states, FREEFILE, record reuse, CLOSE, and the rule that every file
// statement is inert while an error is pending.
#include "tests/files/file_fixture.h"

#include <vector>

using namespace files_test;

using FileNumbers = TempFolder;

// Opening number 2 first gives the table one open entry. The expected states are -2 for any number
// below 1 or above FILE_NUMBER_LIMIT, 0 for a free number in range and 1 for an open one.
TEST_F(FileNumbers, StateGrowsTableAndRejectsNumbersOutOfRange) {
  ASSERT_EQ(open_name(path("a"), FILE_MODE_BINARY, 2), 0);
  struct Case {
    int32_t number;
    int32_t state;
  } cases[] = {{-5, -2}, {0, -2}, {1, 0}, {2, 1}, {40, 0}, {FILE_NUMBER_LIMIT, 0},
               {FILE_NUMBER_LIMIT + 1, -2}, {2147483647, -2}};
  for (const Case& c : cases) {
    EXPECT_EQ(file_number_state(c.number), c.state) << "number " << c.number;
    if (c.state == 0) {
      // Asking for the state of a free number in range is enough to grow FileNumberTable so it
      // covers that number. For example, the case for 40 must leave size at 40 or more, though
      // nothing was opened there.
      EXPECT_GE(FileNumberTable.size, c.number) << "number " << c.number;
    }
  }
  // This index is only valid because the FILE_NUMBER_LIMIT case above grew the table to its full
  // size. A grown but unused entry holds -1, meaning no record.
  EXPECT_EQ(FileNumberTable.entries[FILE_NUMBER_LIMIT], -1);
}

TEST_F(FileNumbers, FreefileFindsTheSmallestFreeNumber) {
  struct Case {
    const char* what;
    std::vector<int32_t> open;
    int32_t checked;  // a number only looked at, not opened
    int32_t freefile;
  } cases[] = {
      {"nothing open", {}, 0, 1},
      {"1 and 3 open", {1, 3}, 0, 2},
      {"1, 2 and 3 open", {1, 2, 3}, 0, 4},
      {"number 9 looked at, nothing open", {}, 9, 1},
  };
  for (const Case& c : cases) {
    // Each case starts from nothing open, so the numbers a case opens are the only ones taken.
    files_reset();
    for (int32_t n : c.open) ASSERT_EQ(open_name(path(std::to_string(n)), FILE_MODE_BINARY, n), 0);
    // Number 9 is only looked at, which grows the table. FREEFILE must still answer 1, the
    // smallest free number, rather than the first number past the table.
    if (c.checked) file_number_state(c.checked);
    EXPECT_EQ(file_freefile(), c.freefile) << c.what;
  }
}

TEST_F(FileNumbers, ReleasedRecordIsReusedWithANewSerial) {
  ASSERT_EQ(open_name(path("a"), FILE_MODE_BINARY, 1), 0);
  // The entry for a number is an index into FileRecordTable.records. It is kept here so the later
  // reuse can be compared against it.
  int32_t index = FileNumberTable.entries[1];
  int64_t serial = record_of(1)->serial;
  // CLOSE marks the number free with -1 and clears open on the record, but the record stays in
  // FileRecordTable for reuse.
  file_close(1, 1);
  EXPECT_EQ(FileNumberTable.entries[1], -1);
  EXPECT_EQ(FileRecordTable.records[index].open, 0);
  // The next OPEN, on a different number, takes the released record back. It gets the same index,
  // a serial one higher than before, and file_number rewritten to 7.
  ASSERT_EQ(open_name(path("b"), FILE_MODE_BINARY, 7), 0);
  EXPECT_EQ(FileNumberTable.entries[7], index);
  EXPECT_EQ(record_of(7)->serial, serial + 1);
  EXPECT_EQ(record_of(7)->file_number, 7);
}

TEST_F(FileNumbers, CloseFreesNumbersAndIgnoresWhatIsNotOpen) {
  ASSERT_EQ(open_name(path("a"), FILE_MODE_BINARY, 1), 0);
  ASSERT_EQ(open_name(path("b"), FILE_MODE_BINARY, 3), 0);
  // The free-record count is taken after both opens. This shows that closing numbers which are not
  // open gives back no record.
  int32_t free_before = FreeFileRecords.count;
  // Numbers that are free, out of range, or connection handles (none exist): no error.
  for (int32_t n : {2, 0, -1, -100, 999999, 2147483647})
    EXPECT_EQ(statement([&] { file_close(n, 1); }), 0) << n;
  EXPECT_EQ(FreeFileRecords.count, free_before);
  // Closing number 3 frees only that number; number 1 stays open.
  EXPECT_EQ(statement([] { file_close(3, 1); }), 0);
  EXPECT_EQ(file_number_state(3), 0);
  EXPECT_EQ(file_number_state(1), 1);
  // Number 0 with the second argument 0 closes every open number, which here is only number 1.
  EXPECT_EQ(statement([] { file_close(0, 0); }), 0);
  EXPECT_EQ(file_number_state(1), 0);
  // Both closed files gave their records back, one for number 3 and one for number 1.
  EXPECT_EQ(FreeFileRecords.count, free_before + 2);
  // Closing everything again, with nothing open, does nothing.
  EXPECT_EQ(statement([] { file_close(0, 0); }), 0);
  EXPECT_EQ(FreeFileRecords.count, free_before + 2);
}

// After error_raise(5) every statement below must do nothing. OPEN creates no file, GET, the raw
// read and KILL touch nothing, and neither CLOSE closes number 1.
TEST_F(FileNumbers, PendingErrorMakesEveryStatementInert) {
  ASSERT_EQ(open_name(path("open"), FILE_MODE_BINARY, 1), 0);
  write("victim", "data");
  char buffer[4] = {'x', 'x', 'x', 'x'};
  int32_t table_size = FileNumberTable.size;
  error_raise(5);
  std::string name = path("new");
  file_open_bytes(reinterpret_cast<const uint8_t*>(name.data()), int32_t(name.size()),
                  FILE_MODE_BINARY, 0, 0, 2, -1, 0);
  MemoryBlock block{};
  memory_block_set(&block, buffer, 4);
  file_get(1, 1, &block, 1);
  file_read_at(1, 0, buffer, 4);
  std::string victim = path("victim");
  file_kill_bytes(reinterpret_cast<const uint8_t*>(victim.data()), int32_t(victim.size()));
  file_close(1, 1);
  file_close(0, 0);
  EXPECT_EQ(file_freefile(), 0);
  // While the error is pending, even a state query of FILE_NUMBER_LIMIT answers 0 and leaves the
  // table at its old size instead of growing it.
  EXPECT_EQ(file_number_state(FILE_NUMBER_LIMIT), 0);
  EXPECT_EQ(FileNumberTable.size, table_size);
  // The pending error is still 5, untouched by the statements, and taking it here lets the last
  // state check of number 1 run normally.
  EXPECT_EQ(error_take(), 5);
  EXPECT_FALSE(exists("new"));
  EXPECT_TRUE(exists("victim"));
  EXPECT_EQ(std::string(buffer, 4), "xxxx");
  EXPECT_EQ(file_number_state(1), 1) << "CLOSE while an error was pending closed the file";
}

// The block stores the address as an integer and clamps a negative length to 0. Here -7 is stored
// as 0 while the address is kept.
TEST(MemoryBlockSet, KeepsTheAddressAndStoresANegativeLengthAsZero) {
  char byte = 0;
  MemoryBlock block{};
  memory_block_set(&block, &byte, -7);
  EXPECT_EQ(block.address, int64_t(reinterpret_cast<intptr_t>(&byte)));
  EXPECT_EQ(block.length, 0);
  memory_block_set(&block, &byte, 1);
  EXPECT_EQ(block.length, 1);
}
