// The six comparisons: unsigned bytes, a proper prefix sorts first, results -1 or 0, and
// no operand consumed.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using StringCompare = FreshStrings;

// T is -1, the true value these comparisons return. Rows cover byte order and length: "\xC8" sorts
// above "A" because bytes compare unsigned (200 > 65), embedded NULs are compared like any byte,
// "a\0" is greater than its proper prefix "a", and "I" is below "i" because case counts.
TEST_F(StringCompare, AllSixOnATableOfPairs) {
  constexpr int32_t T = -1, F = 0;
  struct Case {
    std::string left, right;
    int32_t eq, ne, gt, lt, le, ge;
  } cases[] = {
      {"", "", T, F, F, F, T, T},
      {"", "a", F, T, F, T, T, F},
      {"a", "", F, T, T, F, F, T},
      {"a", "ab", F, T, F, T, T, F},
      {"b", "ab", F, T, T, F, F, T},
      {"abc", "abc", T, F, F, F, T, T},
      {"abd", "abc", F, T, T, F, F, T},
      {"\xC8", "A", F, T, T, F, F, T},
      {"A", "\xC8", F, T, F, T, T, F},
      {std::string("a\0b", 3), std::string("a\0c", 3), F, T, F, T, T, F},
      {std::string("a\0", 2), "a", F, T, T, F, F, T},
      {"i", "i", T, F, F, F, T, T},
      {"I", "i", F, T, F, T, T, F},
  };
  for (const Case& c : cases) {
    BasicString* l = temporary(c.left);
    // The right operand is a borrowed temporary, so neither kind of temporary may be consumed by a
    // comparison.
    BasicString* r = string_from_bytes(c.right.data(), int32_t(c.right.size()));
    std::string row = "'" + c.left + "' vs '" + c.right + "'";
    EXPECT_EQ(string_equal(l, r), c.eq) << "= " << row;
    EXPECT_EQ(string_not_equal(l, r), c.ne) << "<> " << row;
    EXPECT_EQ(string_greater(l, r), c.gt) << "> " << row;
    EXPECT_EQ(string_less(l, r), c.lt) << "< " << row;
    EXPECT_EQ(string_less_equal(l, r), c.le) << "<= " << row;
    EXPECT_EQ(string_greater_equal(l, r), c.ge) << ">= " << row;
    EXPECT_EQ(l->is_temporary, 1) << "not consumed, " << row;
  }
  // Two temporaries per row are still alive, which shows that none of the six comparisons in any
  // row freed an operand.
  EXPECT_EQ(live_temporaries(), 2 * int(std::size(cases)));
}

// string_release_temporaries sweeps back to the mark and passes its second argument through, so a
// condition can compare temporaries and free them in one expression.
TEST_F(StringCompare, ConditionPassesItsResultThroughTheSweep) {
  BasicString* answer = variable("i");
  uint32_t mark = string_temporary_mark();
  int32_t result =
      string_release_temporaries(mark, string_equal(answer, string_from_bytes("i", 1)));
  EXPECT_EQ(result, -1);
  // The mark is unchanged after the sweep, so conditions can nest.
  EXPECT_EQ(string_temporary_mark(), mark);
  EXPECT_EQ(string_release_temporaries(mark, string_equal(answer, string_from_text("n"))), 0);
}
