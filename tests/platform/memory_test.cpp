// Memory hints: large pages asked for the whole pages of a block, and for nothing around it.
#include "runtime/platform/platform.h"
#include "tools/testkit/testkit.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

using testkit::large_pages_advised;

TEST(PlatformMemory, LargePagesAreAskedForTheBlocksWholePagesOnly) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  const size_t mib = 1 << 20;
  auto* mapping = static_cast<uint8_t*>(
      mmap(nullptr, 8 * mib, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(mapping, MAP_FAILED);
  ASSERT_NE(testkit::memory_flags(mapping), "") << "the mapping is not listed";
  // Checked before any advice is given, so a middle page that was already advised cannot make the
  // later middle case pass by itself.
  ASSERT_FALSE(large_pages_advised(mapping + 4 * mib));

  // A block that starts and ends inside a page.
  uint8_t* block = mapping + 2 * mib + 100;
  // The block runs from 2 MiB + 100 to 6 MiB - 100, so with 4096-byte pages its whole pages span 2
  // MiB + 4096 up to 6 MiB - 4096; the mapping is released before skipping.
  if (!platform_memory_large_pages(block, 4 * mib - 200)) {
    munmap(mapping, 8 * mib);
    GTEST_SKIP() << "this kernel takes no large-page advice";
  }
  // Each offset, from the mapping's start, names one page; advised is true only where that page
  // lies wholly inside the block.
  struct Case {
    const char* what;
    size_t offset;
    bool advised;
  } cases[] = {
      {"before the block", mib, false},
      {"the page the block starts in", 2 * mib, false},
      {"the block's first whole page", 2 * mib + page, true},
      {"the block's middle", 4 * mib, true},
      {"the block's last whole page", 6 * mib - 2 * page, true},
      {"the page the block ends in", 6 * mib - page, false},
      {"after the block", 7 * mib, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(large_pages_advised(mapping + c.offset), c.advised) << c.what;
  munmap(mapping, 8 * mib);
}
