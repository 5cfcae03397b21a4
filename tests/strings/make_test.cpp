// Making strings: borrowed temporaries over literals, fixed-length strings over buffers,
// STRING$, SPACE$ and CHR$.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using MakeStringTest = FreshStrings;

// All rows are built in the initializer before any check. A null or empty text gives length 0, and
// a negative byte count is clamped to 0. chars is compared only where the row records the caller's
// buffer.
TEST_F(MakeStringTest, BorrowedTemporariesPointAtTheCallersBytes) {
  static const char with_zero[] = {'a', 0, 'b'};
  struct Case {
    const char* what;
    BasicString* s;
    const void* chars;
    int32_t length;
  } cases[] = {
      {"text", string_from_text("hello"), nullptr, 5},
      {"empty text", string_from_text(""), nullptr, 0},
      {"null text", string_from_text(nullptr), nullptr, 0},
      {"bytes with a zero", string_from_bytes(with_zero, 3), with_zero, 3},
      {"negative length", string_from_bytes(with_zero, -4), with_zero, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.s->length, c.length) << c.what;
    EXPECT_EQ(c.s->is_borrowed, 1) << c.what;
    EXPECT_EQ(c.s->is_temporary, 1) << c.what;
    EXPECT_EQ(c.s->in_segment_area, 0) << c.what;
    if (c.chars) {
      EXPECT_EQ(c.s->chars, c.chars) << c.what;
    }
  }
  // Borrowed strings only take descriptors, so the heap list and heap stay empty.
  EXPECT_EQ(HeapStringList.count, 0) << "borrowed strings take no heap space";
  EXPECT_EQ(StringHeap.used, 0u);
}

// The sweep gives the borrowed string's record back to the free stack and leaves the caller's
// characters alone.
TEST_F(MakeStringTest, ReleasingABorrowedStringRecyclesOnlyTheDescriptor) {
  char literal[] = "literal";
  BasicString* s = string_from_text(literal);
  size_t descriptors = live_descriptors();
  string_release_temporaries(1, 0);
  EXPECT_EQ(live_descriptors(), descriptors - 1);
  EXPECT_STREQ(literal, "literal");
  // The record just released is on top of the free stack, so it is the next one reused.
  EXPECT_EQ(DescriptorPool.free_stack[DescriptorPool.free_count - 1], s);
}

// The third argument chooses whether the fixed-length string is a temporary; releasing it either
// way frees neither the buffer nor any heap space.
TEST_F(MakeStringTest, FixedLengthStringsOverABuffer) {
  char buffer[8] = "buffer!";
  BasicString* f = string_fixed_at(buffer, 7, 0);
  EXPECT_EQ(f->is_fixed_length, 1);
  EXPECT_EQ(f->is_temporary, 0);
  EXPECT_EQ(text(f), "buffer!");
  BasicString* t = string_fixed_at(buffer, 3, 1);
  EXPECT_EQ(t->is_temporary, 1);
  string_release(f);
  string_release_temporaries(1, 0);
  EXPECT_STREQ(buffer, "buffer!") << "never freed or changed by a release";
  EXPECT_EQ(HeapStringList.count, 0);
}

// Counts of 0 or below give an empty string. Only the code's low byte is used: 0x141 gives 0x41,
// "A", and -1 gives 0xFF. SPACE$ gets the same count and must return that many spaces.
TEST_F(MakeStringTest, RepeatAndSpacesMakeNewTemporaries) {
  struct Case {
    int32_t count, code;
    std::string expected;
  } cases[] = {
      {3, '*', "***"},    {0, '*', ""},         {-1, '*', ""},
      {-2147483647 - 1, 'x', ""}, {2, 0x141, "AA"}, {2, -1, "\xFF\xFF"},
      {1, 0, std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    BasicString* s = string_repeat(c.count, c.code);
    EXPECT_EQ(text(s), c.expected) << c.count << "," << c.code;
    EXPECT_EQ(s->is_temporary, 1);
    EXPECT_EQ(s->in_segment_area, 0);
    BasicString* spaces = string_spaces(c.count);
    EXPECT_EQ(text(spaces), std::string(c.expected.size(), ' ')) << c.count;
  }
  // Neither count nor code is range-checked, so no row sets an error.
  EXPECT_EQ(load_acquire(PendingError), 0) << "counts never raise an error";
}

// Codes outside 0 to 255 give an empty temporary and error 5. PendingError is cleared before each
// row because a set error stays pending.
TEST_F(MakeStringTest, CharRaisesError5OutsideTheByteRange) {
  struct Case {
    int32_t code;
    std::string expected;
    int32_t error;
  } cases[] = {{65, "A", 0}, {0, std::string(1, '\0'), 0}, {255, "\xFF", 0},
               {256, "", 5}, {-1, "", 5}};
  for (const Case& c : cases) {
    store_release(PendingError, 0);
    BasicString* s = string_char(c.code);
    EXPECT_EQ(text(s), c.expected) << c.code;
    EXPECT_EQ(s->is_temporary, 1) << c.code;
    EXPECT_EQ(load_acquire(PendingError), c.error) << c.code;
  }
}

// Only the operand's first byte is repeated, and the operand is consumed in every case, even with
// a count of 0 or below. An empty operand gives an empty result and error 5.
TEST_F(MakeStringTest, RepeatOfAStringTakesItsFirstByteAndConsumesIt) {
  struct Case {
    const char* what;
    int32_t count;
    std::string source;
    bool temporary;
    std::string expected;
    int32_t error;
  } cases[] = {
      {"temporary", 3, "xyz", true, "xxx", 0},
      {"variable", 2, "\xFFz", false, "\xFF\xFF", 0},
      {"no copies", 0, "a", true, "", 0},
      {"negative count", -5, "a", true, "", 0},
      {"empty temporary", 3, "", true, "", 5},
      {"empty variable", 3, "", false, "", 5},
  };
  for (const Case& c : cases) {
    fresh();
    BasicString* s = c.temporary ? temporary(c.source) : variable(c.source);
    BasicString* result = string_repeat_first(c.count, s);
    EXPECT_EQ(text(result), c.expected) << c.what;
    EXPECT_EQ(result->is_temporary, 1) << c.what;
    EXPECT_EQ(load_acquire(PendingError), c.error) << c.what;
    // One live temporary means only the result is left: a temporary operand has been released, and
    // a variable was never counted.
    EXPECT_EQ(live_temporaries(), 1) << "the operand consumed, " << c.what;
    if (!c.temporary) {
      EXPECT_EQ(text(s), c.source) << c.what;
    }
    EXPECT_EQ(memory_violation(), "") << c.what;
  }
}
