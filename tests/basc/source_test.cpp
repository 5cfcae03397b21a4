// Reading the source text: the encoding decided for the whole file, line ends, Ctrl+Z, and
// characters the code page lacks.
#include "basc/source/source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SourceText, LinesAndEncodings) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;  // code page 437 bytes
    bool utf8;
  } cases[] = {
      {"LF", "a\nb\n", {"a", "b"}, true},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, true},
      {"a lone CR", "a\rb", {"a", "b"}, true},
      {"no final line end", "a\nb", {"a", "b"}, true},
      {"blank lines kept", "a\n\n\nb\n", {"a", "", "", "b"}, true},
      {"Ctrl+Z ends the text", "a\r\n\x1a" "junk\n", {"a"}, true},
      {"byte-order mark", "\xEF\xBB\xBFPRINT\n", {"PRINT"}, true},
      {"UTF-8 letters", "\"\xC3\xA9\xC3\xA1\"\n", {"\"\x82\xA0\""}, true},
      {"not UTF-8: code page 437", "\"\x82\xA0\"\n", {"\"\x82\xA0\""}, false},
      {"one bad byte makes the file code page 437", "\xC3\xA9\n\xFF\n", {"\xC3\xA9", "\xFF"}, false},
  };
  for (const Case& c : cases) {
    SourceText t = source_from_bytes("x.bas", c.bytes);
    EXPECT_EQ(t.lines, c.lines) << c.what;
    EXPECT_EQ(t.utf8, c.utf8) << c.what;
  }
}

TEST(SourceText, NearestLettersAreRecordedWithTheirPlace) {
  // U+0151 (o with double acute) becomes o with diaeresis (148); U+2603 (a snowman) has no
  // letter near it and becomes '?'.
  SourceText t = source_from_bytes("x.bas", "A$ = \"\xC5\x91\xE2\x98\x83\"\n");
  EXPECT_EQ(t.lines[0], "A$ = \"\x94?\"");
  ASSERT_EQ(t.inexact.size(), 2u);
  EXPECT_EQ(t.inexact[0].at.column, 7);
  EXPECT_EQ(t.inexact[0].shown, 0x94);
  EXPECT_EQ(t.inexact[1].at.column, 8);
  EXPECT_EQ(t.inexact[1].shown, '?');
  EXPECT_EQ(t.display[0], "A$ = \"\xC5\x91\xE2\x98\x83\"");
  EXPECT_EQ(source_inexact_between(t, 1, 1, 7).size(), 1u);
}

}  // namespace
