// The error number of every failing file statement, as a table: a number that is not open,
// the wrong mode, a missing file or folder, reading past the end, a file opened twice for
// output, a read-only file written, a full disk. Each case sets its files up, runs the
// statement and expects one number.
#include "tests/files/file_fixture.h"

#include <cerrno>
#include <functional>

using namespace files_test;

using FileStatementErrors = TempFolder;

namespace {

// OPEN inside a case's statement (open_name takes the error itself).
void open_raw(const std::string& name, int32_t mode, int32_t number) {
  // Errors raised here reach the case's statement wrapper, unlike those from open_name in a setup.
  file_open_bytes(reinterpret_cast<const uint8_t*>(name.data()), int32_t(name.size()), mode, FILE_ACCESS_NONE,
                  FILE_LOCK_NONE, number, -1, 0);
}

void write_text(int32_t number, const std::string& text) {
  // This writes through the file buffer as PRINT # does, so the bytes may not reach the disk until
  // the buffer is written out.
  file_write_bytes(number, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
}

}  // namespace

// The files are reset before each setup, and setups run outside the statement wrapper, so only the
// run step's error is compared. field and value are shared by the cases that read or PUT.
TEST_F(FileStatementErrors, EachFailingStatementRaisesItsNumber) {
  std::string field;
  int16_t value = 0;
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::function<void()> run;
    int32_t error;
  } cases[] = {
      {"PRINT # to a number not open", [] {}, [] { write_text(3, "x"); }, 52},
      {"INPUT # from a number not open", [] {}, [&] { file_input_field(4, false, field); }, 52},
      {"EOF of number 0", [] {}, [] { file_eof(0); }, 52},
      {"LOF of a number not open", [] {}, [] { file_length(9); }, 52},
      {"SEEK of a number not open", [] {}, [] { file_seek_set(9, 1); }, 52},
      {"PRINT # to an INPUT file", [&] { write("f", "x"); open_name(path("f"), FILE_MODE_INPUT, 1); },
       [] { write_text(1, "x"); }, 54},
      {"INPUT # from an OUTPUT file", [&] { open_name(path("f"), FILE_MODE_OUTPUT, 1); },
       [&] { file_input_field(1, false, field); }, 54},
      {"LINE INPUT # from a RANDOM file", [&] { open_name(path("f"), FILE_MODE_RANDOM, 1); },
       [&] { file_line_input(1, field); }, 54},
      {"EOF of an OUTPUT file", [&] { open_name(path("f"), FILE_MODE_OUTPUT, 1); }, [] { file_eof(1); }, 54},
      {"PUT to an OUTPUT file", [&] { open_name(path("f"), FILE_MODE_OUTPUT, 1); },
       [&] {
         MemoryBlock block{};
         memory_block_set(&block, &value, 2);
         file_put(1, 0, &block, 0);
       },
       54},
      {"OPEN FOR INPUT of a missing file", [] {}, [&] { open_raw(path("missing"), FILE_MODE_INPUT, 1); }, 53},
      {"OPEN in a missing folder", [] {}, [&] { open_raw(path("no/such"), FILE_MODE_OUTPUT, 1); }, 76},
      {"INPUT # past the end", [&] { write("f", "a"); open_name(path("f"), FILE_MODE_INPUT, 1); },
       [&] {
         // The first INPUT # takes "a", and the second finds nothing left and gives 62.
         file_input_field(1, false, field);
         file_input_field(1, false, field);
       },
       62},
      {"LINE INPUT # of an empty file", [&] { write("f", ""); open_name(path("f"), FILE_MODE_INPUT, 1); },
       [&] { file_line_input(1, field); }, 62},
      {"a file opened twice for output", [&] { open_name(path("f"), FILE_MODE_OUTPUT, 1); },
       [&] { open_raw(path("f"), FILE_MODE_OUTPUT, 2); }, 55},
      {"a file open for input opened for output", [&] { write("f", "x"); open_name(path("f"), FILE_MODE_INPUT, 1); },
       [&] { open_raw(path("f"), FILE_MODE_APPEND, 2); }, 55},
      {"a number already open", [&] { open_name(path("f"), FILE_MODE_OUTPUT, 1); },
       [&] { open_raw(path("g"), FILE_MODE_OUTPUT, 1); }, 55},
      {"a read-only file opened for output", [] { platform_file_fault_inject(EACCES, 1, 1); },
       [&] { open_raw(path("f"), FILE_MODE_OUTPUT, 1); }, 70},
      {"a BINARY file open only for reading written",
       [&] { open_name(path("f"), FILE_MODE_BINARY, 1, FILE_ACCESS_READ); },
       [&] { write_text(1, "x"); }, 75},
      {"a full disk on CLOSE",
       [&] {
         open_name(path("f"), FILE_MODE_OUTPUT, 1);
         write_text(1, "x");
         // The "x" is still in the buffer, so the first file call that can fail is the write done
         // by CLOSE, which gives 61.
         platform_file_fault_inject(ENOSPC, 1, 1);
       },
       [] { file_close(1, 1); }, 61},
      {"SEEK to record 0", [&] { open_name(path("f"), FILE_MODE_RANDOM, 1); }, [] { file_seek_set(1, 0); }, 63},
      {"NAME onto an existing name", [&] { write("a", "1"); write("b", "2"); },
       [&] {
         // Renaming onto a name that exists gives 58, and both files stay as they were.
         std::string a = path("a"), b = path("b");
         file_rename_bytes(reinterpret_cast<const uint8_t*>(a.data()), int32_t(a.size()),
                           reinterpret_cast<const uint8_t*>(b.data()), int32_t(b.size()));
       },
       58},
      {"NAME of a missing file", [] {},
       [&] {
         std::string a = path("none"), b = path("b2");
         file_rename_bytes(reinterpret_cast<const uint8_t*>(a.data()), int32_t(a.size()),
                           reinterpret_cast<const uint8_t*>(b.data()), int32_t(b.size()));
       },
       53},
      {"NAME of an open file", [&] { write("a", "1"); open_name(path("a"), FILE_MODE_INPUT, 1); },
       [&] {
         std::string a = path("a"), b = path("b3");
         file_rename_bytes(reinterpret_cast<const uint8_t*>(a.data()), int32_t(a.size()),
                           reinterpret_cast<const uint8_t*>(b.data()), int32_t(b.size()));
       },
       55},
  };
  for (Case& c : cases) {
    files_reset();
    c.setup();
    // Each case must raise exactly its one number from the run step.
    EXPECT_EQ(statement(c.run), c.error) << c.what;
  }
}

TEST_F(FileStatementErrors, AFailedWriteKeepsWhatWasWrittenBefore) {
  ASSERT_EQ(open_name(path("f"), FILE_MODE_OUTPUT, 1), 0);
  // Exactly one buffer's worth of bytes fills the buffer without writing it out yet.
  const std::string first(FILE_BUFFER_SIZE, 'a');
  ASSERT_EQ(statement([&] { write_text(1, first); }), 0);
  // The next write makes room by writing the buffer out, which the disk refuses.
  ASSERT_EQ(statement([&] { write_text(1, "b"); }), 0) << "the first buffer went out whole";
  // The fault arrives only after "b" is buffered, so the first buffer is already on disk.
  platform_file_fault_inject(ENOSPC, 1, 1);
  // Fitting FILE_BUFFER_SIZE more bytes needs the buffer holding "b" written out, and the disk
  // refuses that with 61.
  EXPECT_EQ(statement([&] { write_text(1, std::string(FILE_BUFFER_SIZE, 'c')); }), 61);
  file_close(1, 1);
  // Only the first buffer is checked. What follows it in the file is not fixed by the failed
  // write.
  EXPECT_EQ(contents("f").substr(0, first.size()), first);
}
