// SWAP of two string variables: plain strings of one area trade characters and list slots
// without a copy; every other pair of kinds trades values, fixed-length ones keeping their
// length.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using StringSwap = FreshStrings;

namespace {

// Same helper as in the segment tests: a segment variable placed at used, with its descriptor
// written.
BasicString* segment_variable(const std::string& value) {
  BasicString* s = string_new_in_segment(uint32_t(value.size()), 0);
  if (!value.empty()) std::memcpy(s->chars, value.data(), value.size());
  segment_descriptor_write(s);
  return s;
}

// Reads the (length, offset) words from the string's descriptor bytes.
std::pair<int, int> descriptor_of(const BasicString* s) {
  return {descriptor_word(s->segment_descriptor, 0), descriptor_word(s->segment_descriptor, 2)};
}

}  // namespace

// Both areas are tried. A string between a and b keeps them apart, so the swap cannot depend on
// the two being neighbours.
TEST_F(StringSwap, StringsOfOneAreaTradeCharactersAndSlotsWithoutCopying) {
  for (bool segment : {false, true}) {
    fresh();
    auto make = [&](const std::string& v) { return segment ? segment_variable(v) : variable(v); };
    BasicString* a = make("first");
    BasicString* between = make("between");
    BasicString* b = make("the second value");
    uint8_t* a_chars = a->chars;
    uint8_t* b_chars = b->chars;
    // The list slots are traded along with the characters. Each slot then still refers to
    // characters at the same place, so the list stays in ascending order.
    const int32_t a_slot = a->list_index, b_slot = b->list_index;
    const uint64_t copied = StringBytesCopied;
    string_swap(a, b);
    EXPECT_EQ(text(a), "the second value") << segment;
    EXPECT_EQ(text(b), "first") << segment;
    EXPECT_EQ(a->chars, b_chars) << segment;
    EXPECT_EQ(b->chars, a_chars) << segment;
    EXPECT_EQ(a->list_index, b_slot) << segment;
    EXPECT_EQ(b->list_index, a_slot) << segment;
    // StringBytesCopied must not grow, which shows the characters were traded by pointer and not
    // copied.
    EXPECT_EQ(StringBytesCopied, copied) << "nothing copied, " << segment;
    EXPECT_EQ(text(between), "between");
    if (segment) {
      // Descriptors must follow the traded characters: a now reads 16 characters at b's old
      // offset, and b reads 5 at a's old offset.
      EXPECT_EQ(descriptor_of(a), std::make_pair(16, int(b_chars - SegmentStringArea.start)));
      EXPECT_EQ(descriptor_of(b), std::make_pair(5, int(a_chars - SegmentStringArea.start)));
    }
    EXPECT_EQ(memory_violation(), "") << segment;
  }
}

// All nine pairs of kinds are tried. A fixed-length side starts with its buffer text, not the
// given value, and keeps 6 characters: "a longer one" is cut to "a long" and a shorter value is
// padded with spaces. The byte after each buffer stays NUL and serves as a guard.
TEST_F(StringSwap, MixedKindsTradeValuesAndFixedLengthsStay) {
  enum Kind { HEAP, SEGMENT, FIXED };
  const char* const names[] = {"heap", "segment", "fixed"};
  constexpr int32_t FIXED_LENGTH = 6;
  for (Kind ak : {HEAP, SEGMENT, FIXED}) {
    for (Kind bk : {HEAP, SEGMENT, FIXED}) {
      fresh();
      char a_buffer[FIXED_LENGTH + 1] = "aaaaaa", b_buffer[FIXED_LENGTH + 1] = "bbbbbb";
      auto make = [&](Kind k, const std::string& v, char* buffer) {
        if (k == FIXED) return string_fixed_at(buffer, FIXED_LENGTH, 0);
        return k == SEGMENT ? segment_variable(v) : variable(v);
      };
      BasicString* a = make(ak, "an", a_buffer);
      BasicString* b = make(bk, "a longer one", b_buffer);
      std::string a_value = text(a), b_value = text(b);
      std::string a_expected = b_value, b_expected = a_value;
      if (ak == FIXED) a_expected.resize(FIXED_LENGTH, ' ');
      if (bk == FIXED) b_expected.resize(FIXED_LENGTH, ' ');
      std::string where = std::string(names[ak]) + " with " + names[bk];
      string_swap(a, b);
      EXPECT_EQ(text(a), a_expected) << where;
      EXPECT_EQ(text(b), b_expected) << where;
      EXPECT_EQ(a_buffer[FIXED_LENGTH], '\0') << "nothing written past a buffer, " << where;
      EXPECT_EQ(b_buffer[FIXED_LENGTH], '\0') << "nothing written past a buffer, " << where;
      // The value trade leaves no temporary behind.
      EXPECT_EQ(live_temporaries(), 0) << where;
      EXPECT_EQ(memory_violation(), "") << where;
    }
  }
}

TEST_F(StringSwap, ABorrowedVariableBecomesAStringOfItsOwn) {
  static const char literal[] = "literal";
  BasicString* a = string_from_bytes(literal, 7);
  // Unregistering turns the temporary into a variable whose characters still point at the static
  // literal.
  temporary_unregister(a);  // a variable that still points at a literal
  BasicString* b = variable("heap");
  string_swap(a, b);
  EXPECT_EQ(text(a), "heap");
  EXPECT_EQ(text(b), "literal");
  EXPECT_EQ(a->is_borrowed, 0);
  // After the swap, a owns heap characters and sits in the heap list. b took the literal's text
  // without the literal being written.
  EXPECT_EQ(HeapStringList.slots[a->list_index], a);
  EXPECT_STREQ(literal, "literal");
  EXPECT_EQ(memory_violation(), "");
}

TEST_F(StringSwap, ItselfOrWhileAnErrorIsPendingChangesNothing) {
  BasicString* a = variable("a");
  BasicString* b = variable("b");
  // A string swapped with itself is left as it is.
  string_swap(a, a);
  EXPECT_EQ(text(a), "a");
  // With error 5 pending, the swap does nothing.
  error_raise(5);
  string_swap(a, b);
  EXPECT_EQ(text(a), "a");
  EXPECT_EQ(text(b), "b");
  EXPECT_EQ(memory_violation(), "");
}
