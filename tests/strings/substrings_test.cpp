// LEFT$, RIGHT$, MID$, LTRIM$, RTRIM$ and the MID$ statement: results, and which string
// comes back (the operand itself, the operand changed in place, or a new temporary).
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using Substrings = FreshStrings;

namespace {

enum Operation { LEFT, RIGHT, MID, MID_TO_END, LTRIM, RTRIM };

// MID passes the count together with the flag 1, which says a count was given. MID_TO_END passes 0
// for both, so the start alone decides the result.
BasicString* apply(Operation op, BasicString* s, int32_t a, int32_t b) {
  switch (op) {
    case LEFT: return string_left(s, a);
    case RIGHT: return string_right(s, a);
    case MID: return string_mid(s, a, b, 1);
    case MID_TO_END: return string_mid(s, a, 0, 0);
    case LTRIM: return string_ltrim(s);
    case RTRIM: return string_rtrim(s);
  }
  // Reached only for a value outside the enum.
  return nullptr;
}

// a is the count for LEFT$ and RIGHT$, or the start for MID$. b is the MID$ count and the other
// operations ignore it.
struct Case {
  Operation op;
  const char* operand;
  int32_t a, b;
  const char* expected;
};

constexpr int32_t MIN = INT32_MIN;
constexpr int32_t MAX = INT32_MAX;

// A start below 1 is not clamped; the count still runs from the given start. So (-2, 5) covers
// positions -2..2, keeps only 1..2 and gives "ab". The trims remove spaces only, never tabs. The
// MIN and MAX rows check that start plus count does not wrap: (MIN, MAX) ends at position -2 and
// yields nothing, while (-1, MAX) reaches past the end.
const Case CASES[] = {
    {MID, "abcdef", 0, 3, "ab"},
    {MID_TO_END, "abcdef", 3, 0, "cdef"},
    {MID, "abcdef", 2, 100, "bcdef"},
    {MID_TO_END, "abcdef", 7, 0, ""},
    {MID, "abcdef", 7, 1, ""},
    {MID, "abcdef", 1, 6, "abcdef"},
    {MID, "abcdef", -2, 5, "ab"},
    {MID, "abcdef", 3, 0, ""},
    {MID, "abcdef", 3, -1, ""},
    {MID_TO_END, "abcdef", -5, 0, "abcdef"},
    {MID_TO_END, "abcdef", 6, 0, "f"},
    {MID, "", 1, 1, ""},
    {LEFT, "abcdef", 2, 0, "ab"},
    {LEFT, "abcdef", -1, 0, ""},
    {LEFT, "abcdef", 6, 0, "abcdef"},
    {LEFT, "abcdef", 100, 0, "abcdef"},
    {RIGHT, "abcdef", 2, 0, "ef"},
    {RIGHT, "abcdef", -3, 0, ""},
    {RIGHT, "abcdef", 100, 0, "abcdef"},
    {LTRIM, "  a b ", 0, 0, "a b "},
    {LTRIM, "     ", 0, 0, ""},
    {LTRIM, "\ta", 0, 0, "\ta"},
    {LTRIM, "", 0, 0, ""},
    {RTRIM, " a b  ", 0, 0, " a b"},
    {RTRIM, "   ", 0, 0, ""},
    {RTRIM, "a\t", 0, 0, "a\t"},
    // Counts at the ends of the 32-bit range.
    {LEFT, "abc", MIN, 0, ""},
    {LEFT, "abc", MAX, 0, "abc"},
    {RIGHT, "abc", MIN, 0, ""},
    {RIGHT, "abc", MAX, 0, "abc"},
    {MID, "abcdef", MIN, MIN, ""},
    {MID, "abcdef", MIN, MAX, ""},
    {MID, "abcdef", MAX, MAX, ""},
    {MID, "abcdef", 2, MAX, "bcdef"},
    {MID, "abcdef", 0, MAX, "abcdef"},
    {MID, "abcdef", -1, MAX, "abcdef"},
    {MID, "abcdef", MAX, 1, ""},
    {MID_TO_END, "abcdef", MIN, 0, "abcdef"},
    {MID_TO_END, "abcdef", MAX, 0, ""},
};

// The names are indexed by the Operation value, so their order must match the enum.
std::string row(const Case& c) {
  const char* names[] = {"LEFT$", "RIGHT$", "MID$", "MID$ to end", "LTRIM$", "RTRIM$"};
  return std::string(names[c.op]) + "('" + c.operand + "', " + std::to_string(c.a) + ", " +
         std::to_string(c.b) + ")";
}

}  // namespace

// Each case runs twice from a fresh memory, once with the operand as a variable and once as a heap
// temporary. A variable operand must keep its text.
TEST_F(Substrings, ResultsOnVariablesAndTemporaries) {
  for (const Case& c : CASES) {
    for (bool on_temporary : {false, true}) {
      fresh();
      BasicString* s = on_temporary ? temporary(c.operand) : variable(c.operand);
      BasicString* r = apply(c.op, s, c.a, c.b);
      EXPECT_EQ(text(r), c.expected) << row(c) << (on_temporary ? " on a temporary" : "");
      EXPECT_EQ(memory_violation(), "") << row(c);
      if (!on_temporary) {
        EXPECT_EQ(text(s), c.operand) << "variable unchanged, " << row(c);
      }
    }
  }
}

TEST_F(Substrings, WhichStringComesBack) {
  for (const Case& c : CASES) {
    // Unchanged means the result text equals the operand, as when LEFT$ asks for the whole string.
    bool unchanged = std::string(c.expected) == c.operand;
    // A variable: itself when unchanged, else a new temporary.
    fresh();
    BasicString* v = variable(c.operand);
    BasicString* r = apply(c.op, v, c.a, c.b);
    // An unchanged variable gets no new string, so the variable itself comes back and stays
    // non-temporary.
    EXPECT_EQ(r == v, unchanged) << row(c);
    EXPECT_EQ(r->is_temporary, unchanged ? 0 : 1) << row(c);
    // A heap temporary: always itself, re-pointed in place.
    fresh();
    BasicString* t = temporary(c.operand);
    uint8_t* chars = t->chars;
    // A heap temporary is narrowed in place. Its characters pointer may only move forward and its
    // end only back, so it stays inside the original bytes.
    EXPECT_EQ(apply(c.op, t, c.a, c.b), t) << row(c);
    EXPECT_GE(t->chars, chars) << row(c);
    EXPECT_LE(t->chars + t->length, chars + std::strlen(c.operand)) << row(c);
    // A borrowed literal: itself when unchanged, else a new temporary and the literal gone.
    fresh();
    // string_from_text registers a temporary that points at the literal's bytes.
    BasicString* b = string_from_text(c.operand);
    r = apply(c.op, b, c.a, c.b);
    EXPECT_EQ(r == b, unchanged) << row(c);
    // Exactly one temporary lives either way: the literal itself when unchanged, or else the new
    // result with the literal released.
    EXPECT_EQ(live_temporaries(), 1) << "borrowed operand consumed, " << row(c);
  }
}

// A segment temporary is not narrowed in place. The result is a new heap temporary and the operand
// is consumed, which leaves one live temporary.
TEST_F(Substrings, SegmentTemporaryIsCopiedNotChangedInPlace) {
  BasicString* t = string_new_in_segment(6, 1);
  std::memcpy(t->chars, "abcdef", 6);
  BasicString* r = string_mid(t, 2, 3, 1);
  EXPECT_NE(r, t);
  EXPECT_EQ(text(r), "bcd");
  EXPECT_EQ(r->in_segment_area, 0);
  EXPECT_EQ(live_temporaries(), 1);
  EXPECT_EQ(memory_violation(), "");
}

TEST_F(Substrings, LeftOfAConcatenationMakesExactlyOneNewString) {
  BasicString* a = variable("Hello, ");
  BasicString* b = variable("world");
  size_t descriptors = live_descriptors();
  // The concatenation is the only new temporary, and LEFT$ narrows it in place. So exactly one
  // descriptor is added, and the sweep from mark 1 gives it back.
  BasicString* r = string_left(string_concat(a, b), 9);
  EXPECT_EQ(text(r), "Hello, wo");
  EXPECT_EQ(live_descriptors(), descriptors + 1);
  string_release_temporaries(1, 0);
  EXPECT_EQ(live_descriptors(), descriptors);
}

TEST_F(Substrings, MidStatementOverwritesInPlace) {
  // Without a given count the source length is used, and the target never changes length: at start
  // 5 only two of "XYZ" fit. A start below 1 shifts the source rather than clamping, so start 0
  // writes "YZ" at 1, -1 writes "Z", and -2 writes nothing. A given count of 0 or less changes
  // nothing, and a huge count is cut to what fits.
  struct Case {
    const char* target;
    int32_t start, count;
    bool count_given;
    const char* source;
    const char* expected;
  } cases[] = {
      {"abcdef", 2, 0, false, "XY", "aXYdef"},
      {"abcdef", 2, 1, true, "XY", "aXcdef"},
      {"abcdef", 5, 0, false, "XYZ", "abcdXY"},
      {"abcdef", 6, 0, false, "XYZ", "abcdeX"},
      {"abcdef", 7, 0, false, "XYZ", "abcdef"},
      {"abcdef", 0, 0, false, "XYZ", "YZcdef"},
      {"abcdef", -1, 0, false, "XYZ", "Zbcdef"},
      {"abcdef", -2, 0, false, "XYZ", "abcdef"},
      {"abcdef", 0, 2, true, "XYZ", "Ybcdef"},
      {"abcdef", 2, 0, true, "XYZ", "abcdef"},
      {"abcdef", 2, -5, true, "XYZ", "abcdef"},
      {"abcdef", 1, 0, false, "", "abcdef"},
      {"", 1, 0, false, "XYZ", ""},
      {"abcdef", INT32_MIN, INT32_MAX, true, "XYZ", "abcdef"},
      {"abcdef", INT32_MIN, INT32_MIN, true, "XYZ", "abcdef"},
      {"abcdef", INT32_MAX, INT32_MAX, true, "XYZ", "abcdef"},
      {"abcdef", 3, INT32_MAX, true, "XYZ", "abXYZf"},
      {"abcdef", 1, INT32_MAX, true, "0123456789", "012345"},
  };
  for (const Case& c : cases) {
    fresh();
    BasicString* target = variable(c.target);
    BasicString* source = temporary(c.source);
    uint8_t* chars = target->chars;
    // The source is a temporary but is not consumed, and the target's characters stay at their
    // address.
    string_mid_replace(target, c.start, c.count, source, c.count_given);
    EXPECT_EQ(text(target), c.expected)
        << c.target << " " << c.start << "," << c.count << " <- " << c.source;
    EXPECT_EQ(target->chars, chars);
    EXPECT_EQ(text(source), c.source) << "source not consumed";
  }
}

TEST_F(Substrings, MidStatementWithItselfAsSourceAndWhileAnErrorIsPending) {
  BasicString* s = variable("abcdef");
  // Source and target overlap here. Start 3 copies the original "abcd" over positions 3..6, so the
  // copy must read the source as it was before writing.
  string_mid_replace(s, 3, 0, s, 0);
  EXPECT_EQ(text(s), "ababcd") << "overlapping copy";
  // With error 5 pending, the MID$ statement leaves the target untouched.
  error_raise(5);
  string_mid_replace(s, 1, 0, string_from_text("ZZ"), 0);
  EXPECT_EQ(text(s), "ababcd") << "does nothing while an error is pending";
}
