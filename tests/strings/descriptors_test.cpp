// The descriptor pool: records come zero-filled, released ones are reused first, new
// blocks of 65,536 records appear when a block is used up, and the free stack grows.
#include "tests/strings/strings_testing.h"

#include <set>

using namespace strings_testing;

using DescriptorPoolTest = FreshStrings;

TEST_F(DescriptorPoolTest, ReleasedRecordComesBackFirstAndZeroFilled) {
  BasicString* s = descriptor_acquire();
  s->length = 77;
  s->is_temporary = 1;
  s->chars = reinterpret_cast<uint8_t*>(s);
  descriptor_release(s);
  BasicString* again = descriptor_acquire();
  EXPECT_EQ(again, s);
  BasicString zero{};
  EXPECT_EQ(std::memcmp(again, &zero, sizeof zero), 0);
}

TEST_F(DescriptorPoolTest, ABlockOf65536RecordsIsFollowedByANewOne) {
  DescriptorBlock* first = DescriptorPool.block;
  int32_t already = DescriptorPool.next;  // the permanent segment strings took some
  std::set<BasicString*> seen;
  for (int32_t i = already; i < DESCRIPTOR_BLOCK_RECORDS; ++i) seen.insert(descriptor_acquire());
  EXPECT_EQ(DescriptorPool.block, first);
  BasicString* next = descriptor_acquire();
  EXPECT_NE(DescriptorPool.block, first);
  EXPECT_EQ(DescriptorPool.block->previous, first);
  EXPECT_EQ(next, &DescriptorPool.block->records[0]);
  EXPECT_EQ(next->length, 0);
  EXPECT_EQ(next->chars, nullptr);
  EXPECT_EQ(seen.count(next), 0u);
}

TEST_F(DescriptorPoolTest, FreeStackDoublesWhenAPushFindsItFull) {
  std::vector<BasicString*> all;
  for (size_t i = 0; i < DESCRIPTOR_FREE_STACK_INITIAL + 10; ++i) all.push_back(descriptor_acquire());
  for (BasicString* s : all) descriptor_release(s);
  EXPECT_EQ(DescriptorPool.free_capacity, 2 * DESCRIPTOR_FREE_STACK_INITIAL);
  EXPECT_EQ(DescriptorPool.free_count, all.size());
  // Last in, first out.
  EXPECT_EQ(descriptor_acquire(), all.back());
}
