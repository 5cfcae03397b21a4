// Text in files: INPUT #'s fields, LINE INPUT #'s lines whether they end in CR LF, CR or
// LF, the Ctrl+Z that ends an INPUT file, EOF, INPUT$ from a file, and what buffered
// writes leave in the file once closed.
#include "tests/files/file_fixture.h"

#include <vector>

using namespace files_test;

using FileText = TempFolder;

namespace {

// The fields INPUT # reads from `bytes`, each as a string or a number field by `kinds`
// ('s' or 'n'), until the file ends; "<62>" where reading failed with error 62.
std::vector<std::string> fields_of(TempFolder& t, const std::string& bytes, const std::string& kinds) {
  // The file is always number 1, so each call reopens the same number the previous call closed;
  // this closing is what lets the next case rewrite "in" and open it again.
  t.write("in", bytes);
  std::vector<std::string> got;
  // When OPEN fails, the result is one marker, so it can never equal an expected list and the case
  // fails with that marker shown.
  if (open_name(t.path("in"), FILE_MODE_INPUT, 1) != 0) return {"<open failed>"};
  for (char kind : kinds) {
    std::string field;
    // statement returns the error number the call raised, or 0 if none. Reading goes on after an
    // error, so each later field past the end also shows as "<62>".
    int32_t error = statement([&] { file_input_field(1, kind == 'n', field); });
    got.push_back(error ? "<" + std::to_string(error) + ">" : field);
  }
  file_close(1, 1);
  return got;
}

std::vector<std::string> lines_of(TempFolder& t, const std::string& bytes) {
  t.write("in", bytes);
  std::vector<std::string> got;
  if (open_name(t.path("in"), FILE_MODE_INPUT, 1) != 0) return {"<open failed>"};
  // EOF is called once inside statement to see that it raises no error, then again for its value.
  // An empty file, or one whose first byte is Ctrl+Z, ends the loop before any line is read and
  // gives an empty list.
  while (statement([] { return file_eof(1); }) == 0 && file_eof(1) == 0) {
    std::string line;
    // Any error from LINE INPUT # replaces the whole result with one marker instead of the lines
    // read so far.
    if (statement([&] { file_line_input(1, line); }) != 0) return {"<error>"};
    got.push_back(line);
  }
  file_close(1, 1);
  return got;
}

}  // namespace

TEST_F(FileText, InputFieldsSplitAsBasicSplitsThem) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    std::string kinds;
    V fields;
  } cases[] = {
      {"commas separate", "a,b,c\r\n", "sss", V{"a", "b", "c"}},
      {"leading blanks go, inner ones stay", "  two words  ,x\r\n", "ss", V{"two words", "x"}},
      {"quotes keep commas and blanks", "\" a, b \",c\r\n", "ss", V{" a, b ", "c"}},
      {"what follows a closing quote is the next field", "\"q\" junk,next\r\n", "sss", V{"q", "junk", "next"}},
      {"a line end ends a field", "one\r\ntwo\r\n", "ss", V{"one", "two"}},
      {"LF alone ends a line", "one\ntwo\n", "ss", V{"one", "two"}},
      {"CR alone ends a line", "one\rtwo\r", "ss", V{"one", "two"}},
      {"an empty line is an empty string", "\r\none\r\n", "ss", V{"", "one"}},
      {"numbers skip empty lines", "\r\n\r\n5\r\n", "n", V{"5"}},
      {"a word in a number field is taken whole", "last,5\r\n", "nn", V{"last", "5"}},
      {"numbers end at a blank", "12 34,56\r\n", "nnn", V{"12", "34", "56"}},
      {"numbers skip line ends", "1\r\n\r\n2\n", "nn", V{"1", "2"}},
      {"an empty field between commas", "a,,b\r\n", "sss", V{"a", "", "b"}},
      {"the last field needs no line end", "a,b", "ss", V{"a", "b"}},
      {"past the end is error 62", "a\r\n", "ss", V{"a", "<62>"}},
      {"an empty file is error 62", "", "n", V{"<62>"}},
      {"Ctrl+Z ends the file", "a\r\n\x1A" "b\r\n", "ss", V{"a", "<62>"}},
      {"WRITE's line reads back", "\"It,em\",1,.3333334,\"end\"\r\n", "snns", V{"It,em", "1", ".3333334", "end"}},
  };
  // The case's description is streamed into the failure message so the failing case is named.
  for (const Case& c : cases) EXPECT_EQ(fields_of(*this, c.bytes, c.kinds), c.fields) << c.what;
}

TEST_F(FileText, LinesEndInCrLfCrOrLf) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    V lines;
  } cases[] = {
      {"CR LF", "one\r\ntwo\r\n", V{"one", "two"}},
      {"LF", "one\ntwo\n", V{"one", "two"}},
      {"CR", "one\rtwo\r", V{"one", "two"}},
      {"mixed, and an empty line", "one\r\n\ntwo", V{"one", "", "two"}},
      {"commas and quotes stay", "\"a\",b\r\n", V{"\"a\",b"}},
      {"Ctrl+Z ends the file", "one\r\n\x1Atwo\r\n", V{"one"}},
      {"a file that starts with Ctrl+Z is empty", "\x1Aone", V{}},
      {"a line longer than the buffer", std::string(40000, 'x') + "\r\nend", V{std::string(40000, 'x'), "end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(*this, c.bytes), c.lines) << c.what;
}

TEST_F(FileText, InputCharsTakesBytesAsTheyAre) {
  write("in", "ab\r\ncd");
  ASSERT_EQ(open_name(path("in"), FILE_MODE_INPUT, 1), 0);
  std::string got;
  // INPUT$ keeps CR and LF as data: 4 bytes of "ab\r\ncd" are exactly "ab\r\n".
  EXPECT_EQ(statement([&] { file_input_bytes(1, 4, got); }), 0);
  EXPECT_EQ(got, "ab\r\n");
  // Four of the six bytes are taken, so a request for 3 overruns the 2 left and raises 62.
  EXPECT_EQ(statement([&] { file_input_bytes(1, 3, got); }), 62) << "only 2 bytes left";
  // A negative count is refused with error 5, whatever is left in the file.
  EXPECT_EQ(statement([&] { file_input_bytes(1, -1, got); }), 5);
}

TEST_F(FileText, BufferedWritesReachTheFileOnClose) {
  ASSERT_EQ(open_name(path("out"), FILE_MODE_OUTPUT, 1), 0);
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    std::string line = "line " + std::to_string(i) + "\r\n";
    expected += line;
    ASSERT_EQ(statement([&] {
                file_write_bytes(1, reinterpret_cast<const uint8_t*>(line.data()), int32_t(line.size()));
              }),
              0);
  }
  // This checks only that LOF raises no error; the next line checks the length it returns.
  EXPECT_EQ(statement([] { return file_length(1); }), 0);
  EXPECT_EQ(file_length(1), int64_t(expected.size())) << "LOF counts what waits in the buffer";
  file_close(1, 1);
  EXPECT_EQ(contents("out"), expected);
}

TEST_F(FileText, FlushAllWritesEvenWithAnErrorPending) {
  ASSERT_EQ(open_name(path("out"), FILE_MODE_OUTPUT, 1), 0);
  const std::string text = "kept\r\n";
  file_write_bytes(1, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  error_raise(5);  // the program ends in the error dialog
  // The flush must write the buffered bytes even though error 5 is still pending.
  file_flush_all();
  EXPECT_EQ(contents("out"), text);
  // Takes the pending error 5 so it does not stay raised after the test.
  error_take();
}

TEST_F(FileText, ReadingAfterWritingInABinaryFileSeesTheWrites) {
  ASSERT_EQ(open_name(path("b"), FILE_MODE_BINARY, 1), 0);
  const std::string text = "ab,cd\r\n";
  file_write_bytes(1, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  // Positions count from 1, as in SEEK, so 1 goes back to the first written byte.
  file_seek_set(1, 1);
  std::string field;
  EXPECT_EQ(statement([&] { file_input_field(1, false, field); }), 0);
  EXPECT_EQ(field, "ab");
  // INPUT # consumed "ab," (3 bytes) and so stops at position 4, the 'c'.
  EXPECT_EQ(file_seek_get(1), 4);
  char byte = 0;
  EXPECT_EQ(get_bytes(1, 0, 0, &byte, 1), 0);
  EXPECT_EQ(byte, 'c') << "GET goes on where INPUT # stopped";
}

// The Ctrl+Z that closed the old text is overwritten, not kept before the new line.
TEST_F(FileText, AppendWritesOverAClosingCtrlZ) {
  write("f", "old\r\n\x1A");
  ASSERT_EQ(open_name(path("f"), FILE_MODE_APPEND, 1), 0);
  const std::string text = "new\r\n";
  file_write_bytes(1, reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()));
  file_close(1, 1);
  EXPECT_EQ(contents("f"), "old\r\nnew\r\n");
}
