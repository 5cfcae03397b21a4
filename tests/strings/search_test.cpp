// INSTR and ASC.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using StringSearch = FreshStrings;

// Without a start the search begins at 1. A start of 0 or below acts as 1 for a non-empty search,
// but gives 0 for an empty search. An empty search returns its start when the start lies within
// the string, and 0 once it passes the end. An empty string gives 0 even for an empty search.
TEST_F(StringSearch, InstrFollowsItsStartRules) {
  struct Case {
    int32_t start;
    bool start_given;
    const char* s;
    const char* search;
    int32_t expected;
  } cases[] = {
      {0, false, "abc", "c", 3},
      {4, true, "abc", "c", 0},
      {0, false, "abc", "", 1},
      {2, true, "abc", "", 2},
      {3, true, "abc", "", 3},
      {4, true, "abc", "", 0},
      {0, true, "abc", "", 0},
      {-1, true, "abc", "", 0},
      {0, false, "", "", 0},
      {0, false, "", "a", 0},
      {0, true, "abc", "b", 2},
      {-5, true, "abc", "b", 2},
      {0, false, "abcabc", "ca", 3},
      {4, true, "abcabc", "bc", 5},
      {5, true, "abcabc", "bc", 5},
      {6, true, "abcabc", "bc", 0},
      {0, false, "aaab", "aab", 2},
      {0, false, "ab", "abc", 0},
      {0, false, "abc", "abc", 1},
      {0, false, "a\xC8z", "\xC8", 2},
      {INT32_MAX, true, "abc", "a", 0},
      {INT32_MAX, true, "abc", "", 0},
      {INT32_MIN, true, "abc", "c", 3},
      {INT32_MIN, true, "abc", "", 0},
  };
  for (const Case& c : cases) {
    BasicString* s = string_from_text(c.s);
    BasicString* t = string_from_text(c.search);
    EXPECT_EQ(string_instr(c.start, s, t, c.start_given), c.expected)
        << "INSTR(" << c.start << (c.start_given ? "" : " not given") << ", '" << c.s << "', '"
        << c.search << "')";
  }
  // string_instr does not consume its operands: both temporaries of every case stay live.
  EXPECT_EQ(live_temporaries(), 2 * int(std::size(cases))) << "operands not consumed";
}

TEST_F(StringSearch, InstrNeverReadsPastTheSearchedString) {
  // The searched string is a slice of a larger buffer whose next byte would match.
  static const char buffer[] = "xxab";
  // The slice is "xxa". Reading one byte past it would wrongly match "ab" at position 3.
  BasicString* s = string_from_bytes(buffer, 3);  // "xxa"
  EXPECT_EQ(string_instr(0, s, string_from_text("ab"), 0), 0);
  EXPECT_EQ(string_instr(0, s, string_from_text("a"), 0), 3);
}

// Returns the unsigned byte at a 1-based position, so "\xFF" gives 255. A position outside the
// string returns 0 and sets error 5.
TEST_F(StringSearch, AscGivesTheByteOrError5) {
  struct Case {
    const char* s;
    int32_t position, expected, error;
  } cases[] = {{"A", 1, 65, 0},  {"ab\xFF", 3, 255, 0}, {"", 1, 0, 5},
               {"abc", 0, 0, 5}, {"abc", 4, 0, 5},      {"abc", INT32_MIN, 0, 5}};
  for (const Case& c : cases) {
    // Clears any pending error so the check below sees only this call's result.
    store_release(PendingError, 0);
    EXPECT_EQ(string_code_at(string_from_text(c.s), c.position), c.expected) << c.s << c.position;
    EXPECT_EQ(load_acquire(PendingError), c.error) << c.s << " " << c.position;
  }
}
