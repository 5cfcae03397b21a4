// Concatenation: an empty operand returns the other one itself; otherwise one new
// temporary, and temporary operands are consumed.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using ConcatTest = FreshStrings;

// With an empty operand the other operand itself comes back, even a variable, so the result is not
// always a temporary; the empty temporary is not consumed either.
TEST_F(ConcatTest, AnEmptyOperandReturnsTheOtherUnconsumed) {
  BasicString* v = variable("variable");
  BasicString* empty = temporary("");
  EXPECT_EQ(string_concat(v, empty), v) << "even when the left one is a variable";
  EXPECT_EQ(string_concat(empty, v), v);
  EXPECT_EQ(empty->is_temporary, 1) << "the empty temporary is left to the sweep";
  EXPECT_EQ(live_temporaries(), 1);
  BasicString* t = temporary("temp");
  EXPECT_EQ(string_concat(t, empty), t);
  // Two live temporaries: the untouched empty one and t, which came back as the result.
  EXPECT_EQ(live_temporaries(), 2);
}

// Every combination ends with one live temporary, the result: temporary operands are consumed, and
// variables were never counted.
TEST_F(ConcatTest, JoinsIntoANewTemporaryAndConsumesTemporaryOperands) {
  struct Case {
    bool left_temporary, right_temporary;
    int live_after;  // temporaries left: the result plus unconsumed ones
  } cases[] = {{false, false, 1}, {true, false, 1}, {false, true, 1}, {true, true, 1}};
  for (const Case& c : cases) {
    fresh();
    BasicString* left = c.left_temporary ? temporary("left ") : variable("left ");
    // The right temporary is a borrowed one, so consumption covers borrowed operands as well as
    // heap ones.
    BasicString* right = c.right_temporary ? string_from_text("right") : variable("right");
    BasicString* joined = string_concat(left, right);
    EXPECT_NE(joined, left);
    EXPECT_NE(joined, right);
    EXPECT_EQ(text(joined), "left right");
    EXPECT_EQ(joined->is_temporary, 1);
    EXPECT_EQ(live_temporaries(), c.live_after) << c.left_temporary << c.right_temporary;
    if (!c.left_temporary) {
      EXPECT_EQ(text(left), "left ");
    }
    EXPECT_EQ(memory_violation(), "");
  }
}

// Passing one temporary as both operands must release it only once; the descriptor count stays
// equal because the result takes one record and t gives one back.
TEST_F(ConcatTest, TheSameTemporaryOnBothSidesIsConsumedOnce) {
  BasicString* t = temporary("ab");
  size_t descriptors = live_descriptors();
  BasicString* joined = string_concat(t, t);
  EXPECT_EQ(text(joined), "abab");
  EXPECT_EQ(live_descriptors(), descriptors) << "one new, one given back";
  EXPECT_EQ(live_temporaries(), 1);
  EXPECT_EQ(memory_violation(), "");
}

// The released hole makes the result's allocation compact the heap and move right's characters, so
// concatenation must read the operands through their descriptors after allocating, not from
// pointers taken before.
TEST_F(ConcatTest, ReadsOperandsAfterTheResultMovedThem) {
  fresh(256);
  BasicString* left = variable(std::string(60, 'l'));
  BasicString* hole = variable(std::string(100, 'h'));
  BasicString* right = variable(std::string(50, 'r'));
  string_release(hole);
  BasicString* joined = string_concat(left, right);  // compacts: right moves down
  EXPECT_EQ(text(joined), std::string(60, 'l') + std::string(50, 'r'));
  EXPECT_EQ(memory_violation(), "");
}
