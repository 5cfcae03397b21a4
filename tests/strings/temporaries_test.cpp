// The temporaries of a statement: registration, the statement-end sweep down to a mark,
// dead slots, and temporaries consumed before the statement ends.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using TemporariesTest = FreshStrings;

// Slot 0 is a sentinel, so a fresh list has mark 1 and the first temporary gets index 1. Both
// string_new with the temporary flag and string_from_text register.
TEST_F(TemporariesTest, RegistrationFillsTheNextSlotAfterTheSentinel) {
  EXPECT_EQ(string_temporary_mark(), 1u);
  BasicString* a = string_new(3, 1);
  BasicString* b = string_from_text("xy");
  EXPECT_EQ(a->temp_index, 1);
  EXPECT_EQ(b->temp_index, 2);
  EXPECT_EQ(a->is_temporary, 1);
  EXPECT_EQ(string_temporary_mark(), 3u);
  EXPECT_EQ(memory_violation(), "");
}

// The sweep returns its second argument unchanged, so the statement's value passes through it.
// Only temporaries above the mark are freed, each giving back one descriptor, and the count drops
// back to the mark.
TEST_F(TemporariesTest, SweepReturnsItsValueAndReleasesOnlyAboveTheMark) {
  struct Case {
    int before, after;  // temporaries registered before and after the mark
    int32_t value;
  } cases[] = {{0, 0, 0}, {0, 3, -1}, {2, 0, 7}, {2, 4, 0}};
  for (const Case& c : cases) {
    fresh();
    std::vector<BasicString*> early;
    for (int i = 0; i < c.before; ++i) early.push_back(temporary("early"));
    uint32_t mark = string_temporary_mark();
    for (int i = 0; i < c.after; ++i) temporary("late");
    size_t descriptors = live_descriptors();
    EXPECT_EQ(string_release_temporaries(mark, c.value), c.value);
    EXPECT_EQ(string_temporary_mark(), mark) << c.before << "/" << c.after;
    EXPECT_EQ(live_descriptors(), descriptors - size_t(c.after));
    for (BasicString* s : early) EXPECT_EQ(text(s), "early");
    EXPECT_EQ(live_temporaries(), c.before);
    EXPECT_EQ(memory_violation(), "");
  }
}

TEST_F(TemporariesTest, ConsumedTemporaryIsNotReleasedAgainBySweep) {
  BasicString* v = string_new(0, 0);
  BasicString* a = temporary("aaa");
  BasicString* b = temporary("bbb");
  string_assign(v, a);  // takes a over: a's slot dies, b still lives above it
  EXPECT_EQ(TempStringList.slots[1], DEAD_SLOT);
  // b still lives in slot 2, so the count stays at 3, just past it.
  EXPECT_EQ(string_temporary_mark(), 3u);
  size_t descriptors = live_descriptors();
  string_release(b);  // the last slot goes, and the dead one below it with it
  EXPECT_EQ(string_temporary_mark(), 1u);
  // Nothing is left above mark 1, so this sweep frees nothing more and the descriptors fall only
  // by b's one.
  EXPECT_EQ(string_release_temporaries(1, 0), 0);
  EXPECT_EQ(live_descriptors(), descriptors - 1);
  // v now owns what were a's characters, so releasing the slots left them alone.
  EXPECT_EQ(text(v), "aaa");
  EXPECT_EQ(memory_violation(), "");
}

// A released slot in the middle stays dead until it trails, and the sweep skips it. Once every
// string is gone, the heap list is empty and used returns to 0.
TEST_F(TemporariesTest, SweepSkipsDeadSlotsInTheMiddle) {
  uint32_t mark = string_temporary_mark();
  BasicString* a = temporary("a");
  temporary("b");
  temporary("c");
  string_release(a);
  EXPECT_EQ(TempStringList.slots[1], DEAD_SLOT);
  string_release_temporaries(mark, 0);
  EXPECT_EQ(string_temporary_mark(), mark);
  EXPECT_EQ(HeapStringList.count, 0);
  EXPECT_EQ(StringHeap.used, 0u);
}

// a and b take slots 1 and 2, so the mark is 3 and c takes slot 3.
TEST_F(TemporariesTest, SweepLeavesTheCountJustPastTheLastLiveTemporary) {
  BasicString* a = temporary("a");
  BasicString* b = temporary("b");
  uint32_t mark = string_temporary_mark();
  temporary("c");
  string_release(b);  // below the mark, not trailing yet
  // Freeing c leaves dead slot 2 at the end, so the count trims past it to 2, below the mark.
  string_release_temporaries(mark, 0);
  EXPECT_EQ(string_temporary_mark(), 2u) << "the dead slot below the mark is dropped too";
  EXPECT_EQ(TempStringList.slots[1], a);
  EXPECT_EQ(memory_violation(), "");
  string_release_temporaries(0, 0);  // a mark below the first slot keeps the sentinel
  EXPECT_EQ(string_temporary_mark(), 1u);
  EXPECT_EQ(memory_violation(), "");
}

// string_make_temporary registers an existing variable so the statement sweep will free it. A
// second call finds it already temporary and registers nothing.
TEST_F(TemporariesTest, MakeTemporaryHandsAVariableToTheSweep) {
  BasicString* result = variable("result");
  EXPECT_EQ(string_make_temporary(result), result);
  EXPECT_EQ(result->is_temporary, 1);
  EXPECT_EQ(string_make_temporary(result), result) << "registering twice is harmless";
  EXPECT_EQ(live_temporaries(), 1);
  string_release_temporaries(1, 0);
  EXPECT_EQ(HeapStringList.count, 0);
}

// Starting from capacity 4, registration grows the list as it fills. Indices stay consecutive and
// every string keeps its text, so growth preserves the slots in order.
TEST(TemporariesGrowth, ListDoublesWhenRegistrationFindsItFull) {
  fresh(STRING_HEAP_INITIAL_SIZE, 4);
  std::vector<BasicString*> temps;
  for (int i = 0; i < 40; ++i) temps.push_back(temporary(std::to_string(i)));
  EXPECT_GE(TempStringList.capacity, 40u);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(temps[size_t(i)]->temp_index, i + 1);
    EXPECT_EQ(text(temps[size_t(i)]), std::to_string(i));
  }
  EXPECT_EQ(memory_violation(), "");
  string_release_temporaries(1, 0);
  EXPECT_EQ(string_temporary_mark(), 1u);
  EXPECT_EQ(live_slots(HeapStringList), 0);
}

// DEF FN F$(X$) = body, called with an argument: the body may use the parameter more than
// once, and after the call only its result is left for the caller's sweep.
TEST_F(TemporariesTest, AFunctionsStringParameterOutlivesItsBodyAndGoesWithTheResult) {
  // ITSELF returns the parameter, TWICE concatenates it with itself, and LEFT_PART takes its first
  // character.
  enum Body { ITSELF, TWICE, LEFT_PART };
  struct Case {
    const char* what;
    bool temporary_argument;
    Body body;
    std::string expected;
  } cases[] = {
      {"temporary, X$ + X$", true, TWICE, "abab"},
      {"temporary, LEFT$(X$, 1)", true, LEFT_PART, "a"},
      {"temporary, X$ itself", true, ITSELF, "ab"},
      {"variable, X$ + X$", false, TWICE, "abab"},
      {"variable, X$ itself", false, ITSELF, "ab"},
  };
  for (const Case& c : cases) {
    fresh();
    const size_t descriptors = live_descriptors();
    const uint32_t mark = string_temporary_mark();
    BasicString* argument = c.temporary_argument ? temporary("ab") : variable("ab");
    // string_parameter_take reports whether the call owns the argument, true only for a temporary.
    // It also clears is_temporary, so no operation in the body consumes or narrows the argument.
    const bool owned = string_parameter_take(argument);
    EXPECT_EQ(owned, c.temporary_argument) << c.what;
    EXPECT_EQ(argument->is_temporary, 0) << "no operation may consume it now, " << c.what;
    BasicString* result = argument;
    if (c.body == TWICE) result = string_concat(argument, argument);
    if (c.body == LEFT_PART) result = string_left(argument, 1);
    EXPECT_EQ(text(argument), "ab") << c.what;
    // string_parameter_give releases an owned argument unless it is the result itself. A temporary
    // argument returned as itself becomes temporary again.
    string_parameter_give(argument, owned, result);
    EXPECT_EQ(text(result), c.expected) << c.what;
    // The result is temporary unless a variable argument is returned as itself.
    const bool result_temporary = c.temporary_argument || c.body != ITSELF;
    EXPECT_EQ(result->is_temporary, result_temporary) << c.what;
    EXPECT_EQ(memory_violation(), "") << c.what;
    string_release_temporaries(mark, 0);
    // After the sweep only a variable argument keeps a descriptor; everything made for a temporary
    // argument is gone.
    EXPECT_EQ(live_descriptors(), descriptors + (c.temporary_argument ? 0 : 1))
        << "only the variable is left, " << c.what;
  }
}
