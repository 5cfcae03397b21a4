// The file statements' edge cases in one table, each on a fresh temporary folder: what a
// program sees (result and error number) and what is left on disk.
#include "tests/files/file_fixture.h"

#include <functional>

using namespace files_test;

using FileEdgeCases = TempFolder;

TEST_F(FileEdgeCases, OnRealFiles) {
  struct Case {
    const char* what;
    // Helpers such as open_name return the statement's error number, so a case can expect either a
    // value or an error.
    std::function<int64_t(FileEdgeCases&)> run;  // a result, or the error number it got
    int64_t result;
    // The helpers already take their own error, so anything found here was left behind by
    // something else.
    int32_t pending;  // error still pending afterwards
    std::function<bool(FileEdgeCases&)> on_disk;
  } cases[] = {
      {"FREEFILE with nothing open", [](FileEdgeCases&) { return file_freefile(); }, 1, 0,
       nullptr},
      {"FREEFILE with 1 and 3 open",
       [](FileEdgeCases& t) {
         open_name(t.path("one"), FILE_MODE_BINARY, 1);
         open_name(t.path("three"), FILE_MODE_BINARY, 3);
         // Numbers 1 and 3 are in use, so the lowest free number, 2, is returned.
         return file_freefile();
       },
       2, 0, nullptr},
      {"OPEN FOR BINARY of a missing name creates an empty file",
       [](FileEdgeCases& t) { return open_name(t.path("new.bin"), FILE_MODE_BINARY, 1); }, 0, 0,
       [](FileEdgeCases& t) { return t.exists("new.bin") && t.contents("new.bin").empty(); }},
      {"GET 4 bytes at the end of a BINARY file: zeros and at end",
       [](FileEdgeCases& t) {
         t.write("f", "abcd");
         open_name(t.path("f"), FILE_MODE_BINARY, 1);
         int32_t value = -1;
         // Position 5 is one past the fourth byte. The result packs value * 10 + at_end: a zeroed
         // value with at_end 1 gives 1, while an untouched -1 would give -9.
         get_bytes(1, 5, 1, &value, 4);
         return int64_t(value) * 10 + record_of(1)->at_end;
       },
       1, 0, nullptr},
      {"OPEN of file number 0",
       [](FileEdgeCases& t) { return open_name(t.path("f"), FILE_MODE_BINARY, 0); }, 52, 0,
       [](FileEdgeCases& t) { return !t.exists("f"); }},
      {"OPEN of a negative file number",
       [](FileEdgeCases& t) { return open_name(t.path("f"), FILE_MODE_BINARY, -1); }, 52, 0,
       [](FileEdgeCases& t) { return !t.exists("f"); }},
      {"OPEN of a number already open",
       [](FileEdgeCases& t) {
         open_name(t.path("f"), FILE_MODE_BINARY, 1);
         // Number 1 is taken, so this gives 55 and "g" is never created.
         return open_name(t.path("g"), FILE_MODE_BINARY, 1);
       },
       55, 0, [](FileEdgeCases& t) { return !t.exists("g"); }},
      {"KILL of a name that matches nothing",
       [](FileEdgeCases& t) { return kill_name(t.path("*.none")); }, 53, 0, nullptr},
      {"CLOSE without arguments with nothing open",
       [](FileEdgeCases&) {
         file_close(0, 0);
         // Records in use are the table count minus the free records, so 0 after CLOSE means none
         // are held.
         return int64_t(FileRecordTable.count - FreeFileRecords.count);
       },
       0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The fixture ran SetUp once before the body; TearDown and SetUp here give every case a fresh
    // folder and no open files.
    TearDown();
    SetUp();
    int64_t result = c.run(*this);
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(error_take(), c.pending) << c.what;
    if (c.on_disk) {
      EXPECT_TRUE(c.on_disk(*this)) << c.what;
    }
  }
}
