// UCASE$ and LCASE$: ASCII letters only; a reusable temporary is converted in place, any
// other operand is copied even when nothing changes.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using CaseConversion = FreshStrings;

// Builds every byte value 0 to 255 and the expected results by moving only 'a'..'z' and 'A'..'Z'
// by 32, so bytes such as 0xE1 or 0xC1 must pass through unchanged.
TEST_F(CaseConversion, ChangesOnlyAsciiLetters) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  std::string upper = all, lower = all;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
  struct Case {
    std::string operand, upper, lower;
  } cases[] = {{"", "", ""}, {"Hello, World 9!", "HELLO, WORLD 9!", "hello, world 9!"},
               {"\xE1\xC1\xFF", "\xE1\xC1\xFF", "\xE1\xC1\xFF"}, {all, upper, lower}};
  // Every operand is tried as a reusable temporary, as a variable and as a borrowed string, so
  // both the in-place path and the copying path are covered.
  for (const Case& c : cases) {
    EXPECT_EQ(text(string_upper(temporary(c.operand))), c.upper) << c.operand;
    EXPECT_EQ(text(string_lower(temporary(c.operand))), c.lower) << c.operand;
    EXPECT_EQ(text(string_upper(variable(c.operand))), c.upper) << c.operand;
    // string_from_bytes borrows c.operand's own storage, so the conversion has to copy instead of
    // writing into it.
    EXPECT_EQ(text(string_lower(string_from_bytes(c.operand.data(), int32_t(c.operand.size())))),
              c.lower)
        << c.operand;
  }
}

// Checks identity, not just contents: a temporary is converted in place and returned, a variable
// or a borrowed literal gets a new string, and the originals keep their text.
TEST_F(CaseConversion, WhichStringComesBack) {
  BasicString* t = temporary("abc");
  uint8_t* chars = t->chars;
  EXPECT_EQ(string_upper(t), t);
  EXPECT_EQ(t->chars, chars) << "converted where it stands";
  BasicString* v = variable("ABC");
  BasicString* r = string_upper(v);
  EXPECT_NE(r, v) << "a variable is copied even when nothing changes";
  EXPECT_EQ(text(v), "ABC");
  BasicString* empty = variable("");
  // An empty variable is returned as itself, not copied.
  EXPECT_EQ(string_lower(empty), empty);
  static const char literal[] = "Lit";
  BasicString* b = string_from_text(literal);
  EXPECT_NE(string_lower(b), b);
  EXPECT_STREQ(literal, "Lit") << "a borrowed literal is never written";
  EXPECT_EQ(memory_violation(), "");
}
