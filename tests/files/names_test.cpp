// OPEN and KILL called with BASIC strings: the string's bytes are the name, up to a zero
// byte, and the string itself is left as it was.
#include "tests/files/file_fixture.h"

#include "runtime/strings/strings.h"

using namespace files_test;

using FileNames = TempFolder;

namespace {
// A string descriptor over someone else's bytes, as a literal of the program is.
BasicString borrowed(std::string& bytes) {
  BasicString s{};
  s.chars = reinterpret_cast<uint8_t*>(bytes.data());
  s.length = int32_t(bytes.size());
  s.is_borrowed = 1;
  return s;
}
}  // namespace

TEST_F(FileNames, OpenAndKillTakeTheStringsBytes) {
  std::string name = folder.string() + "\\made.bin" + std::string("\0ignored", 8);
  std::string copy = name;
  BasicString s = borrowed(name);
  EXPECT_EQ(statement([&] { file_open(&s, FILE_MODE_BINARY, 0, 0, 1, -1, 0); }), 0);
  EXPECT_TRUE(exists("made.bin"));
  EXPECT_EQ(name, copy);
  EXPECT_EQ(s.length, int32_t(copy.size()));
  file_close(1, 1);
  std::string pattern = folder.string() + "/m*.bin";
  BasicString p = borrowed(pattern);
  EXPECT_EQ(statement([&] { file_kill(&p); }), 0);
  EXPECT_FALSE(exists("made.bin"));
}

TEST_F(FileNames, EmptyOrMissingStringsAreNamesThatMatchNothing) {
  BasicString empty{};
  BasicString negative{};
  std::string bytes = "x";
  negative.chars = reinterpret_cast<uint8_t*>(bytes.data());
  negative.length = -4;
  struct Case {
    const char* what;
    const BasicString* name;
  } cases[] = {{"empty", &empty}, {"negative length", &negative}, {"no string", nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(statement([&] { file_open(c.name, FILE_MODE_INPUT, 0, 0, 1, -1, 0); }), 53)
        << c.what;
    EXPECT_EQ(statement([&] { file_kill(c.name); }), 53) << c.what;
  }
}
