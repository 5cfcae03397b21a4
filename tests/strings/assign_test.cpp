// String assignment: take-over of a temporary, copying over a shorter or equal destination,
// growing in place, relocation, fixed-length and borrowed destinations.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using StringAssign = FreshStrings;

// Assigning a temporary moves its characters and its list slot to v. v's old slot turns dead, and
// the temporary's descriptor goes straight to the top of the free stack.
TEST_F(StringAssign, TakesOverTemporaryWithoutCopy) {
  BasicString* v = variable("old");
  int32_t v_slot = v->list_index;
  BasicString* t = temporary("a much longer value");
  uint8_t* chars = t->chars;
  int32_t t_slot = t->list_index;
  EXPECT_EQ(string_assign(v, t), v);
  EXPECT_EQ(v->chars, chars) << "no copy";
  EXPECT_EQ(text(v), "a much longer value");
  EXPECT_EQ(v->list_index, t_slot);
  EXPECT_EQ(HeapStringList.slots[t_slot], v);
  EXPECT_EQ(HeapStringList.slots[v_slot], DEAD_SLOT);
  EXPECT_EQ(DescriptorPool.free_stack[DescriptorPool.free_count - 1], t) << "recycled at once";
  // A mark of 1 means no temporary is left for the sweep to release.
  EXPECT_EQ(string_temporary_mark(), 1u) << "the sweep finds nothing left";
  EXPECT_EQ(v->is_temporary, 0);
  EXPECT_EQ(memory_violation(), "");
}

// v is the newest string, so it grows at the heap end, and used is set to exactly its new end with
// no slack added.
TEST_F(StringAssign, LongerValueGrowsTheNewestStringInPlace) {
  BasicString* other = variable("abc");
  BasicString* v = variable("v");
  uint8_t* chars = v->chars;
  const std::string longer(200, 'x');  // far beyond the slack
  string_assign(v, string_from_bytes(longer.data(), 200));
  EXPECT_EQ(v->chars, chars);
  EXPECT_EQ(text(v), longer);
  EXPECT_EQ(StringHeap.used, heap_offset(v) + 200) << "used is the new end, no slack";
  EXPECT_EQ(text(other), "abc");
  EXPECT_EQ(memory_violation(), "");
}

// With 5 characters plus 32 slack, 37 still fits before next, but 38 does not and moves v to the
// heap end.
TEST_F(StringAssign, GrowsIntoTheSlackBeforeTheNextStringElseRelocates) {
  struct Case {
    int32_t new_length;
    bool stays;
  } cases[] = {{5, true}, {37, true}, {38, false}, {300, false}};
  for (const Case& c : cases) {
    fresh();
    BasicString* v = variable("12345");  // 5 bytes + 32 slack before `next`
    BasicString* next = variable("next");
    uint8_t* chars = v->chars;
    size_t used = StringHeap.used;
    std::string value(size_t(c.new_length), 'g');
    string_assign(v, string_from_bytes(value.data(), c.new_length));
    EXPECT_EQ(text(v), value) << c.new_length;
    EXPECT_EQ(text(next), "next") << c.new_length;
    if (c.stays) {
      EXPECT_EQ(v->chars, chars) << c.new_length;
      EXPECT_EQ(StringHeap.used, used) << c.new_length;
    } else {
      // A relocated v sits at the old heap end, leaves slot 0 dead and takes the last list slot.
      EXPECT_EQ(v->chars, StringHeap.start + used) << "relocated to the end, " << c.new_length;
      EXPECT_EQ(StringHeap.used, used + size_t(c.new_length)) << "no slack";
      EXPECT_EQ(HeapStringList.slots[0], DEAD_SLOT);
      EXPECT_EQ(v->list_index, HeapStringList.count - 1);
    }
    EXPECT_EQ(memory_violation(), "") << c.new_length;
  }
}

// The temporary t holds slot 0 and v holds slot 1. After the first assign, v owns slot 0 and slot
// 1 is dead, so growing v to 120 over the dead space trims the list to one slot.
TEST_F(StringAssign, GrowsOverDeadFollowersAndCutsTheListBack) {
  BasicString* t = temporary("t");
  BasicString* v = variable("v");
  string_assign(v, t);  // v takes over the older slot; its own later slot is dead
  ASSERT_EQ(HeapStringList.count, 2);
  ASSERT_EQ(HeapStringList.slots[1], DEAD_SLOT);
  uint8_t* chars = v->chars;
  const std::string value(120, 'v');
  string_assign(v, string_from_bytes(value.data(), 120));
  EXPECT_EQ(v->chars, chars) << "grown in place over the dead space";
  EXPECT_EQ(text(v), value);
  EXPECT_EQ(HeapStringList.count, 1);
  EXPECT_EQ(StringHeap.used, heap_offset(v) + 120);
  EXPECT_EQ(memory_violation(), "");
}

// A value no longer than the destination is copied over its start. An empty temporary leaves
// length 0.
TEST_F(StringAssign, NotLongerCopiesOverTheStartInPlace) {
  BasicString* v = variable("a long value");
  uint8_t* chars = v->chars;
  BasicString* w = variable("short");
  string_assign(v, w);
  EXPECT_EQ(v->chars, chars);
  EXPECT_EQ(text(v), "short");
  EXPECT_EQ(text(w), "short") << "a variable source is not consumed";
  string_assign(v, temporary(""));
  EXPECT_EQ(v->length, 0);
  EXPECT_EQ(memory_violation(), "");
}

// A small 512-byte heap: the three strings alone take 320 bytes. Assigning source to d forces a
// compaction that moves source, so the copy must read it at its new place.
TEST_F(StringAssign, RelocationReadsTheSourceAfterCompactionMovedIt) {
  fresh(512);
  BasicString* a = variable(std::string(100, 'a'));
  BasicString* hole = variable(std::string(100, 'h'));
  BasicString* source = variable(std::string(120, 's'));
  BasicString* d = variable("");
  string_release(hole);
  string_assign(d, source);  // last string, but the heap end is too near: relocate
  EXPECT_EQ(text(d), std::string(120, 's'));
  EXPECT_EQ(text(source), std::string(120, 's'));
  EXPECT_EQ(text(a), std::string(100, 'a'));
  EXPECT_EQ(memory_violation(), "");
}

// Each source goes into a 5-character fixed buffer and is padded with spaces or cut. buffer[5]
// checks that nothing is written beyond the end.
TEST_F(StringAssign, FixedLengthDestinationIsPaddedOrCut) {
  struct Case {
    std::string source, expected;
  } cases[] = {{"ab", "ab   "}, {"abcdefg", "abcde"}, {"", "     "}, {"abcde", "abcde"}};
  for (const Case& c : cases) {
    char buffer[6] = "-----";
    BasicString* f = string_fixed_at(buffer, 5, 0);
    string_assign(f, temporary(c.source));
    EXPECT_EQ(text(f), c.expected) << c.source;
    EXPECT_EQ(f->length, 5);
    EXPECT_EQ(f->chars, reinterpret_cast<uint8_t*>(buffer));
    EXPECT_EQ(buffer[5], '\0') << "nothing written past the buffer";
  }
  EXPECT_EQ(live_temporaries(), 0) << "temporary sources consumed";
}

namespace {

enum Kind { HEAP_VARIABLE, HEAP_TEMPORARY, SEGMENT_VARIABLE, SEGMENT_TEMPORARY, FIXED, BORROWED };
const char* const KIND_NAMES[] = {"heap var", "heap temp",  "segment var",
                                  "segment temp", "fixed", "borrowed"};
// "source value" has 12 characters, so a fixed destination reads it with 4 spaces added. The
// longest start value is cut to 16.
constexpr size_t FIXED_LENGTH = 16;

// A string of the kind holding `value` (a fixed one padded to its length; a borrowed one
// over `bytes`, which must outlive it).
BasicString* string_of_kind(Kind kind, std::string& value, char* bytes) {
  // s stays null only when kind matches no case.
  BasicString* s = nullptr;
  switch (kind) {
    case HEAP_VARIABLE: return variable(value);
    case HEAP_TEMPORARY: return temporary(value);
    case SEGMENT_VARIABLE:
    case SEGMENT_TEMPORARY:
      // The comparison gives temporary flag 1 for SEGMENT_TEMPORARY and 0 for SEGMENT_VARIABLE.
      s = string_new_in_segment(uint32_t(value.size()), kind == SEGMENT_TEMPORARY);
      if (!value.empty()) std::memcpy(s->chars, value.data(), value.size());
      // The descriptor is written only after the characters are in place.
      segment_descriptor_write(s);
      return s;
    case FIXED:
      value.resize(FIXED_LENGTH, ' ');
      std::memcpy(bytes, value.data(), FIXED_LENGTH);
      return string_fixed_at(bytes, FIXED_LENGTH, 0);
    case BORROWED:
      // The bytes arrays start zeroed, so the copied value stays NUL-terminated for the check that
      // the literal is untouched.
      std::memcpy(bytes, value.data(), value.size());
      return string_from_bytes(bytes, int32_t(value.size()));
  }
  return s;
}

}  // namespace

TEST_F(StringAssign, EveryKindOfSourceIntoEveryKindOfDestination) {
  const Kind destinations[] = {HEAP_VARIABLE, SEGMENT_VARIABLE, FIXED, HEAP_TEMPORARY,
                               BORROWED};
  const Kind sources[] = {HEAP_VARIABLE, HEAP_TEMPORARY, SEGMENT_VARIABLE,
                          SEGMENT_TEMPORARY, FIXED, BORROWED};
  for (Kind dk : destinations) {
    for (Kind sk : sources) {
      for (const char* start : {"", "x", "a start value longer than the source"}) {
        fresh();
        char d_bytes[64] = {}, s_bytes[64] = {};
        std::string d_value = start, s_value = "source value";
        BasicString* d = string_of_kind(dk, d_value, d_bytes);
        BasicString* s = string_of_kind(sk, s_value, s_bytes);
        // is_temporary is read before the assign, because a temporary source may be consumed by
        // it.
        bool source_temporary = s->is_temporary;
        std::string expected = s_value;
        if (dk == FIXED) expected.resize(FIXED_LENGTH, ' ');
        std::string where =
            std::string(KIND_NAMES[sk]) + " -> " + KIND_NAMES[dk] + " from '" + start + "'";
        EXPECT_EQ(string_assign(d, s), d) << where;
        EXPECT_EQ(text(d), expected) << where;
        if (!source_temporary) {
          EXPECT_EQ(text(s), s_value) << where;
        }
        // For a temporary or borrowed destination, the destination itself is the one temporary
        // that should still be live.
        int left = (dk == HEAP_TEMPORARY || dk == BORROWED) ? 1 : 0;
        EXPECT_EQ(live_temporaries(), left) << "source consumed, " << where;
        EXPECT_EQ(memory_violation(), "") << where;
        if (dk == BORROWED) {
          EXPECT_EQ(std::string(d_bytes), start) << "literal untouched";
        }
      }
    }
  }
}

// Consuming t as its own source would release the destination, so it must remain a live temporary
// with its text.
TEST_F(StringAssign, ATemporaryAssignedToItselfStaysAlive) {
  BasicString* t = temporary("self");
  EXPECT_EQ(string_assign(t, t), t);
  EXPECT_EQ(text(t), "self");
  EXPECT_EQ(t->is_temporary, 1);
  EXPECT_EQ(live_temporaries(), 1);
  EXPECT_EQ(memory_violation(), "");
}

// Assigning to a borrowed string gives it heap memory and a list slot of its own, and the literal
// it pointed at stays unchanged.
TEST_F(StringAssign, BorrowedDestinationBecomesAHeapStringOfItsOwn) {
  static const char literal[] = "literal";
  BasicString* d = string_from_bytes(literal, 7);
  string_assign(d, string_from_text("new"));
  EXPECT_EQ(text(d), "new");
  EXPECT_EQ(d->is_borrowed, 0);
  EXPECT_EQ(HeapStringList.slots[d->list_index], d);
  EXPECT_STREQ(literal, "literal");
  EXPECT_EQ(memory_violation(), "");
}
