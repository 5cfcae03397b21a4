// The string heap: bump allocation with 32 bytes of slack, `used` after releases,
// compaction that keeps small gaps, and growth that re-points every live string.
#include "tests/strings/strings_testing.h"
#include "tools/testkit/testkit.h"

using namespace strings_testing;

using StringHeapTest = FreshStrings;

TEST_F(StringHeapTest, NewStringTakesItsLengthPlusSlackAndASlot) {
  struct Case {
    uint32_t length;
    size_t used_after;
  } cases[] = {{0, 32}, {5, 32 + 37}, {100, 32 + 37 + 132}};
  int32_t slot = 0;
  for (const Case& c : cases) {
    BasicString* s = string_new(c.length, 0);
    EXPECT_EQ(s->length, int32_t(c.length)) << "length " << c.length;
    EXPECT_EQ(StringHeap.used, c.used_after) << "length " << c.length;
    EXPECT_EQ(s->list_index, slot++) << "length " << c.length;
    EXPECT_EQ(s->is_temporary, 0);
  }
  EXPECT_EQ(HeapStringList.count, 3);
  EXPECT_EQ(memory_violation(), "");
}

TEST_F(StringHeapTest, ReleasingTheNewestStringsGivesTheirSpaceBackAtOnce) {
  BasicString* a = string_new(10, 0);
  BasicString* b = string_new(20, 0);
  BasicString* c = string_new(5, 0);
  string_release(c);
  EXPECT_EQ(StringHeap.used, heap_offset(b) + 20 + 32);
  EXPECT_EQ(HeapStringList.count, 2);
  string_release(a);  // a hole in the middle: slot dead, nothing given back
  EXPECT_EQ(HeapStringList.count, 2);
  EXPECT_EQ(HeapStringList.slots[0], DEAD_SLOT);
  EXPECT_EQ(StringHeap.used, heap_offset(b) + 20 + 32);
  string_release(b);  // the last one: every trailing dead slot goes, used back to 0
  EXPECT_EQ(HeapStringList.count, 0);
  EXPECT_EQ(StringHeap.used, 0u);
}

TEST(StringHeapCompaction, MovesStringsOnlyAcrossGapsAbove32Bytes) {
  // A is 10 bytes at offset 0 with B right after A's slack at 42. Shortening or growing A in
  // place leaves a gap of `gap` bytes before B; a request that does not fit compacts.
  struct Case {
    int32_t gap;
    bool b_moves;
  } cases[] = {{0, false}, {1, false}, {32, false}, {33, true}, {41, true}};
  for (const Case& c : cases) {
    fresh(256);
    BasicString* a = variable(std::string(10, 'a'));
    BasicString* b = variable("bbbbbbbbbb");
    ASSERT_EQ(heap_offset(b), 42u);
    std::string filler(size_t(42 - c.gap), 'x');
    string_assign(a, string_from_bytes(filler.data(), int32_t(filler.size())));
    ASSERT_EQ(heap_offset(a), 0u) << "gap " << c.gap;
    string_new(200, 1);  // does not fit: compaction (and growth)
    size_t expected = c.b_moves ? filler.size() : 42 - 0;
    EXPECT_EQ(heap_offset(b), expected) << "gap " << c.gap;
    EXPECT_EQ(text(b), "bbbbbbbbbb") << "gap " << c.gap;
    EXPECT_EQ(text(a), filler) << "gap " << c.gap;
    EXPECT_EQ(memory_violation(), "") << "gap " << c.gap;
  }
}

TEST(StringHeapCompaction, ReclaimsHolesWithoutGrowingWhenHalfEmpty) {
  fresh(1024);
  BasicString* keep = variable("keep");
  BasicString* hole = string_new(600, 0);
  BasicString* after = variable("after");
  string_release(hole);
  size_t used_before = StringHeap.used;
  ASSERT_GT(used_before, 600u);
  BasicString* fresh_one = string_new(400, 1);  // 400 + 32 no longer fits behind `after`
  EXPECT_EQ(StringHeap.size, 1024u) << "compaction alone made room";
  EXPECT_EQ(heap_offset(after), 4u) << "moved down to the end of `keep`";
  EXPECT_EQ(heap_offset(fresh_one), 4u + 5u);
  EXPECT_EQ(text(keep), "keep");
  EXPECT_EQ(text(after), "after");
  EXPECT_EQ(memory_violation(), "");
}

TEST(StringHeapGrowth, KeepsEveryStringsContentsAndLengthAndMovesOnlyChars) {
  fresh(128);
  std::vector<BasicString*> strings;
  std::vector<std::string> values;
  for (int i = 0; i < 3; ++i) {
    values.push_back(std::string(size_t(5 + i), char('p' + i)));
    strings.push_back(variable(values.back()));
  }
  size_t old_size = StringHeap.size;
  BasicString* big = string_new(1000, 1);
  EXPECT_GE(StringHeap.size, 1000 + 2 * old_size) << "new size = request + 2 x old size";
  for (size_t i = 0; i < strings.size(); ++i) EXPECT_EQ(text(strings[i]), values[i]) << i;
  EXPECT_EQ(big->length, 1000);
  EXPECT_EQ(memory_violation(), "");
}

TEST(StringHeapGrowth, AsksForLargePagesForTheGrownHeap) {
  // A long STRING$ fills a heap grown for it; large pages keep that fill's page faults few.
  fresh();
  BasicString* stars = string_new(16u << 20, 1);
  const uint8_t* middle = StringHeap.start + StringHeap.size / 2;
  EXPECT_TRUE(testkit::large_pages_advised(middle)) << testkit::memory_flags(middle);
  EXPECT_EQ(stars->length, 16 << 20);
}

TEST(StringHeapGrowth, RequestAboveTheSignedLengthEndsWithOutOfMemory) {
  fresh();
  platform_message_box_hook_set(box_to_stderr);
  EXPECT_EXIT(string_new(0x80000000u, 1), testing::ExitedWithCode(0),
              "Critical Error #12\\] Out of memory");
}
