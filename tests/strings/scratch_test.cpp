// The scratch stack: bump allocation, a new block of request + 2 x previous size when a
// request does not fit (earlier storage stays valid), and resets to a mark.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

TEST(ScratchStack, BumpsWithinABlockAndStartsABiggerOneWhenFull) {
  scratch_startup();
  uint8_t* first = static_cast<uint8_t*>(scratch_alloc(4));
  EXPECT_EQ(first, ScratchStack.base);
  EXPECT_EQ(static_cast<uint8_t*>(scratch_alloc(10)), first + 4);
  std::memcpy(first, "keep", 4);
  size_t room = size_t(ScratchStack.limit - ScratchStack.top);
  // A request that would reach the limit exactly does not fit.
  uint8_t* next = static_cast<uint8_t*>(scratch_alloc(room));
  EXPECT_EQ(next, ScratchStack.base);
  EXPECT_EQ(size_t(ScratchStack.limit - ScratchStack.base), room + 2 * SCRATCH_FIRST_BLOCK_SIZE);
  EXPECT_EQ(ScratchStack.top, next + room);
  EXPECT_EQ(std::memcmp(first, "keep", 4), 0) << "the old block stays";
}

TEST(ScratchStack, ResetReturnsToAMarkOrToTheBlockStart) {
  scratch_startup();
  scratch_alloc(8);
  void* mark = scratch_mark();
  scratch_alloc(100);
  struct Case {
    const char* what;
    void* mark;
    uint8_t* expected_top;
  } cases[] = {
      {"inside", mark, static_cast<uint8_t*>(mark)},
      {"block start", ScratchStack.base, ScratchStack.base},
      {"limit", ScratchStack.limit, ScratchStack.limit},
      {"outside", &cases, ScratchStack.base},
      {"null", nullptr, ScratchStack.base},
  };
  for (const Case& c : cases) {
    scratch_reset(c.mark);
    EXPECT_EQ(ScratchStack.top, c.expected_top) << c.what;
  }
}

TEST(ScratchStack, AlignedStorageAfterOddSizes) {
  scratch_startup();
  struct Case {
    size_t before, size, alignment;
  } cases[] = {{2, 8, 8}, {1, 4, 4}, {6, 2, 2}, {3, 8, 16}};
  for (const Case& c : cases) {
    scratch_alloc(c.before);
    auto* p = static_cast<uint8_t*>(scratch_alloc_aligned(c.size, c.alignment));
    EXPECT_EQ(uintptr_t(p) % c.alignment, 0u) << c.before << " " << c.size;
    uint8_t* q = static_cast<uint8_t*>(scratch_alloc(1));
    EXPECT_GE(q, p + c.size) << "the storage is the caller's alone";
  }
}
