// Appending (S$ = S$ + X$): every kind of source onto every kind of destination, growth in
// place over a consumed source, the move to the end of the area with room to grow, the
// destination as its own source, and the linear work of long runs of appends.
#include "runtime/strings/numbers.h"
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using StringAppend = FreshStrings;

namespace {

enum Kind { HEAP_VARIABLE, HEAP_TEMPORARY, SEGMENT_VARIABLE, SEGMENT_TEMPORARY, FIXED, BORROWED };
const char* const KIND_NAMES[] = {"heap var", "heap temp",  "segment var",
                                  "segment temp", "fixed", "borrowed"};
constexpr size_t FIXED_LENGTH = 16;

BasicString* segment_string(const std::string& value, uint8_t temporary) {
  BasicString* s = string_new_in_segment(uint32_t(value.size()), temporary);
  if (!value.empty()) std::memcpy(s->chars, value.data(), value.size());
  segment_descriptor_write(s);
  return s;
}

// A string of the kind holding `value` (a fixed one padded to its length; a borrowed one
// over `bytes`, which must outlive it).
BasicString* string_of_kind(Kind kind, std::string& value, char* bytes) {
  switch (kind) {
    case HEAP_VARIABLE: return variable(value);
    case HEAP_TEMPORARY: return temporary(value);
    case SEGMENT_VARIABLE: return segment_string(value, 0);
    case SEGMENT_TEMPORARY: return segment_string(value, 1);
    case FIXED:
      value.resize(FIXED_LENGTH, ' ');
      std::memcpy(bytes, value.data(), FIXED_LENGTH);
      return string_fixed_at(bytes, FIXED_LENGTH, 0);
    case BORROWED:
      std::memcpy(bytes, value.data(), value.size());
      return string_from_bytes(bytes, int32_t(value.size()));
  }
  return nullptr;
}

std::string descriptor_of(const BasicString* s) {
  const uint8_t* d = s->segment_descriptor;
  return std::to_string(descriptor_word(d, 0)) + "@" + std::to_string(descriptor_word(d, 2));
}
std::string descriptor_expected(const BasicString* s) {
  return std::to_string(s->length) + "@" + std::to_string(s->chars - SegmentStringArea.start);
}

}  // namespace

TEST_F(StringAppend, EveryKindOfSourceOntoEveryKindOfDestination) {
  const Kind destinations[] = {HEAP_VARIABLE, SEGMENT_VARIABLE, FIXED, HEAP_TEMPORARY, BORROWED};
  const Kind sources[] = {HEAP_VARIABLE, HEAP_TEMPORARY, SEGMENT_VARIABLE,
                          SEGMENT_TEMPORARY, FIXED, BORROWED};
  for (Kind dk : destinations) {
    for (Kind sk : sources) {
      for (const char* start : {"", "x", "a start value"}) {
        for (bool follower : {false, true}) {
          fresh();
          char d_bytes[64] = {}, s_bytes[64] = {};
          std::string d_value = start, s_value = "source";
          BasicString* d = string_of_kind(dk, d_value, d_bytes);
          BasicString* s = string_of_kind(sk, s_value, s_bytes);
          // A variable after both: growing in place would overwrite it.
          BasicString* after = follower ? (dk == SEGMENT_VARIABLE ? segment_string("after", 0)
                                                                   : variable("after"))
                                        : nullptr;
          const bool source_temporary = s->is_temporary;
          std::string expected = dk == FIXED ? d_value : d_value + s_value;
          std::string where = std::string(KIND_NAMES[sk]) + " onto " + KIND_NAMES[dk] +
                              " '" + start + "'" + (follower ? " followed" : "");
          EXPECT_EQ(string_append(d, s), d) << where;
          EXPECT_EQ(text(d), expected) << where;
          if (!source_temporary) {
            EXPECT_EQ(text(s), s_value) << where;
          }
          if (after) {
            EXPECT_EQ(text(after), "after") << where;
          }
          int left = (dk == HEAP_TEMPORARY || dk == BORROWED) ? 1 : 0;
          EXPECT_EQ(live_temporaries(), left) << "source consumed, " << where;
          EXPECT_EQ(memory_violation(), "") << where;
          if (dk == BORROWED) {
            EXPECT_EQ(std::string(d_bytes), start) << "literal untouched, " << where;
            EXPECT_EQ(d->is_borrowed, 0) << where;
            EXPECT_EQ(HeapStringList.slots[d->list_index], d) << where;
          }
          if (dk == SEGMENT_VARIABLE) {
            EXPECT_EQ(descriptor_of(d), descriptor_expected(d)) << where;
          }
        }
      }
    }
  }
}

TEST_F(StringAppend, TheNewestStringGrowsOverItsTemporarySourceWithoutMoving) {
  BasicString* other = variable("other");
  BasicString* d = variable("built");
  uint8_t* chars = d->chars;
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) {
    string_append(d, string_char(c));
    string_release_temporaries(1, 0);
    ASSERT_EQ(memory_violation(), "");
  }
  EXPECT_EQ(d->chars, chars);
  EXPECT_EQ(text(d), "builtabcdefghijklmnopqrstuvwxyz0123456789");
  EXPECT_EQ(text(other), "other");
  EXPECT_EQ(HeapStringList.count, 2);
  EXPECT_LE(StringHeap.used, heap_offset(d) + size_t(d->length) + STRING_SLACK);
}

TEST_F(StringAppend, ABlockedStringMovesToTheEndWithAsMuchRoomAgain) {
  BasicString* d = variable(std::string(100, 'd'));
  BasicString* blocker = variable("blocker");
  string_append(d, string_from_text(std::string(40, 'e').c_str()));  // passes the slack
  EXPECT_EQ(HeapStringList.slots[0], DEAD_SLOT);
  EXPECT_EQ(d->list_index, HeapStringList.count - 1);
  EXPECT_GT(d->chars, blocker->chars);
  EXPECT_EQ(StringHeap.used, heap_offset(d) + 2 * 140) << "as much room again behind it";
  // A string made now goes behind the room, and the room takes 140 more characters.
  BasicString* later = variable("later");
  uint8_t* chars = d->chars;
  for (int i = 0; i < 140; ++i) string_append(d, string_from_text("+"));
  EXPECT_EQ(d->chars, chars) << "grown inside its room";
  EXPECT_EQ(text(d), std::string(100, 'd') + std::string(40, 'e') + std::string(140, '+'));
  string_append(d, string_from_text("!"));
  EXPECT_NE(d->chars, chars) << "the room is used up";
  EXPECT_EQ(text(later), "later");
  EXPECT_EQ(text(blocker), "blocker");
  EXPECT_EQ(memory_violation(), "");
}

TEST_F(StringAppend, TheDestinationAsItsOwnSourceDoubles) {
  struct Case {
    const char* what;
    bool segment, follower;
  } cases[] = {{"heap, last", false, false},
               {"heap, followed", false, true},
               {"segment, last", true, false},
               {"segment, followed", true, true}};
  for (const Case& c : cases) {
    fresh();
    BasicString* d = c.segment ? segment_string("ab", 0) : variable("ab");
    BasicString* after = nullptr;
    if (c.follower) after = c.segment ? segment_string("z", 0) : variable("z");
    for (int i = 0; i < 10; ++i) string_append(d, d);
    std::string expected = "ab";
    for (int i = 0; i < 10; ++i) expected += expected;
    EXPECT_EQ(text(d), expected) << c.what;
    if (after) {
      EXPECT_EQ(text(after), "z") << c.what;
    }
    EXPECT_EQ(memory_violation(), "") << c.what;
  }
}

TEST_F(StringAppend, ATemporaryDestinationStaysATemporaryAndItsSourceIsConsumed) {
  BasicString* d = temporary("left");
  BasicString* s = temporary("right");
  string_append(d, s);
  EXPECT_EQ(text(d), "leftright");
  EXPECT_EQ(d->is_temporary, 1);
  EXPECT_EQ(live_temporaries(), 1);
  string_append(d, d);
  EXPECT_EQ(text(d), "leftrightleftright");
  EXPECT_EQ(live_temporaries(), 1) << "consuming itself would release the destination";
  EXPECT_EQ(memory_violation(), "");
}

TEST_F(StringAppend, DoesNothingWhileAnErrorIsPending) {
  BasicString* d = variable("kept");
  BasicString* s = temporary("tail");
  error_raise(5);
  EXPECT_EQ(string_append(d, s), d);
  EXPECT_EQ(text(d), "kept");
  EXPECT_EQ(live_temporaries(), 1) << "the source is left to the sweep";
  string_release_temporaries(1, 0);
  EXPECT_EQ(memory_violation(), "");
}

TEST_F(StringAppend, AFullSegmentAreaStillTakesAStringThatFitsOnce) {
  // 30,000 characters cannot be held twice in the segment area's 65 KiB beside the ballast.
  BasicString* ballast = segment_string(std::string(20000, 'b'), 0);
  BasicString* d = segment_string(std::string(30000, 'd'), 0);
  BasicString* after = segment_string("after", 0);
  string_append(d, string_from_text("++++"));
  EXPECT_EQ(text(d), std::string(30000, 'd') + "++++");
  EXPECT_EQ(text(after), "after");
  EXPECT_EQ(ballast->length, 20000);
  EXPECT_EQ(descriptor_of(d), descriptor_expected(d));
  EXPECT_EQ(live_temporaries(), 0);
  EXPECT_EQ(memory_violation(), "");
}

// ---- The work of long runs ------------------------------------------------------------------
namespace {

struct Built {
  BasicString* s;
  std::string expected;
};

struct Work {
  uint64_t copied = 0;             // bytes string memory copied, heap reallocations included
  int32_t longest_run_behind = 0;  // slots behind a built string's, which an append walks
};

// One statement per step: `step` runs, the sweep follows, then the invariants are checked.
template <class Step>
Work run_steps(std::vector<Built>& built, int n, Step step) {
  Work work;
  const uint64_t copied_before = StringBytesCopied;
  for (int i = 0; i < n; ++i) {
    step(i);
    string_release_temporaries(1, 0);
    for (const Built& b : built) {
      const StringList& list = area_list_of(b.s);
      work.longest_run_behind = std::max(work.longest_run_behind, list.count - 1 - b.s->list_index);
    }
    if (std::string v = memory_violation(); !v.empty()) {
      ADD_FAILURE() << "step " << i << ": " << v;
      return work;
    }
  }
  work.copied = StringBytesCopied - copied_before;
  for (const Built& b : built) EXPECT_EQ(text(b.s), b.expected);
  return work;
}

}  // namespace

TEST(StringAppendWork, OneCharacterAppendsCopyLinearlyInAll) {
  constexpr int N = 100000;
  // A string copied whole at every step would cost some N * N / 2 bytes. Moving it into
  // doubled room costs at most about twice its final length, and compaction and heap growth
  // about as much again. A step that also assigns T$ = STR$(I) leaves 43 bytes of garbage
  // (the number's text and its slack), which compaction sweeps at a cost of the same order.
  struct Case {
    const char* what;
    int n;
    bool segment;
    bool other_assigned;  // T$ = STR$(I) after each append: a new string behind S$
    bool two_built;       // A$ = A$ + "a": B$ = B$ + "b"
    uint64_t copies_per_character;
  } cases[] = {
      {"S$ = S$ + CHR$(x)", N, false, false, false, 8},
      {"S$ = S$ + CHR$(x): T$ = STR$(I)", N, false, true, false, 64},
      {"A$ = A$ + \"a\": B$ = B$ + \"b\"", N, false, false, true, 8},
      {"segment S$ = S$ + CHR$(x): T$ = STR$(I)", 30000, true, true, false, 64},
  };
  for (const Case& c : cases) {
    fresh(256);  // a small heap, so compaction and growth happen along the way
    auto make = [&](const char* start) {
      return c.segment ? segment_string(start, 0) : variable(start);
    };
    std::vector<Built> built = {{make(""), ""}};
    if (c.two_built) built.push_back({make(""), ""});
    BasicString* t = make("");
    Work work = run_steps(built, c.n, [&](int i) {
      const char ch = char('A' + i % 26);
      string_append(built[0].s, c.two_built ? string_from_text("a") : string_char(ch));
      built[0].expected += c.two_built ? 'a' : ch;
      if (c.two_built) {
        string_append(built[1].s, string_from_text("b"));
        built[1].expected += 'b';
      }
      if (c.other_assigned) string_assign(t, text_from_int32(i));
    });
    const uint64_t characters = uint64_t(c.n) * built.size();
    EXPECT_LE(work.copied, c.copies_per_character * characters) << c.what;
    EXPECT_LE(work.longest_run_behind, 16) << "dead slots piled up behind, " << c.what;
    if (!c.segment) {
      EXPECT_LE(StringHeap.size, 16 * characters) << c.what;
    }
    std::printf("%s: %llu bytes copied for %llu characters\n", c.what,
                static_cast<unsigned long long>(work.copied),
                static_cast<unsigned long long>(characters));
  }
}

TEST_F(StringAppend, CharactersAndLiteralsGoOnWithoutATemporary) {
  // Onto every kind of destination, last in the heap or not: the value, and the heap's
  // bookkeeping, as string_append would leave them.
  for (Kind kind : {HEAP_VARIABLE, SEGMENT_VARIABLE, FIXED, BORROWED}) {
    for (bool something_after : {false, true}) {
      std::string value = "ab";
      char bytes[FIXED_LENGTH + 1] = {};
      BasicString* d = string_of_kind(kind, value, bytes);
      BasicString* after = something_after ? variable("after") : nullptr;
      const uint32_t temporaries = string_temporary_mark();
      string_append_char(d, 'c');
      string_append_bytes(d, "de", 2);
      string_append_char(d, 0xE9);
      std::string expected = value + "cde\xE9";
      if (kind == FIXED) expected = value;  // a fixed-length string keeps its length
      EXPECT_EQ(text(d), expected) << KIND_NAMES[kind] << (something_after ? " before another" : "");
      EXPECT_EQ(string_temporary_mark(), temporaries) << "no temporary was made";
      if (after) {
        EXPECT_EQ(text(after), "after");
      }
      EXPECT_EQ(memory_violation(), "") << KIND_NAMES[kind];
    }
  }
}

TEST_F(StringAppend, ACharacterCodeOutsideTheByteIsChrsError) {
  BasicString* d = variable("x");
  string_append_char(d, 256);
  EXPECT_EQ(load_acquire(PendingError), 5);
  EXPECT_EQ(text(d), "x");
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
}
