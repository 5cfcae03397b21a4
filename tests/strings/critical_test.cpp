// Exhausted string memory: every resource that cannot be obtained ends the process with
// the critical "Out of memory" box numbered after the resource, and exit code 0.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

namespace {

// heap_size and list_capacity default to the startup sizes; rows that exhaust a list pass a
// capacity of 4 so it must grow after a few strings, and that growth meets the armed fault.
struct Case {
  const char* resource;
  int32_t caption_number;  // "Critical Error #n"
  void (*exhaust)();
  size_t heap_size = STRING_HEAP_INITIAL_SIZE;
  int32_t list_capacity = STRING_LIST_INITIAL_CAPACITY;
};

constexpr size_t HEAP = STRING_HEAP_INITIAL_SIZE;

// Scratch memory is started before the fault is armed, so the request that fails is the first
// scratch block.
void scratch_block_fails() {
  scratch_startup();
  fault_arm(StringMemoryFault, 1);
  scratch_alloc(SCRATCH_FIRST_BLOCK_SIZE);
}

// Uses up the current descriptor block so the next acquire must allocate a new block, which the
// armed fault denies.
void descriptor_block_fails() {
  while (DescriptorPool.next < DESCRIPTOR_BLOCK_RECORDS) descriptor_acquire();
  fault_arm(StringMemoryFault, 1);
  descriptor_acquire();
}

// Acquires one more record than the free stack starts with, so releasing them all forces the stack
// to grow.
void descriptor_free_stack_fails() {
  std::vector<BasicString*> all;
  for (size_t i = 0; i <= DESCRIPTOR_FREE_STACK_INITIAL; ++i) all.push_back(descriptor_acquire());
  fault_arm(StringMemoryFault, 1);
  for (BasicString* s : all) descriptor_release(s);
}

void segment_list_fails() {
  fault_arm(StringMemoryFault, 1);
  // Ten new segment strings exceed a list capacity of 4, so the list must grow.
  for (int i = 0; i < 10; ++i) string_new_in_segment(1, 1);
}

void heap_list_fails() {
  fault_arm(StringMemoryFault, 1);
  // The same as for segment strings, on the heap list.
  for (int i = 0; i < 10; ++i) string_new(1, 0);
}

// Four temporaries fill a temporaries list of capacity 4; the fifth needs it to grow.
void temporaries_list_fails() {
  for (int i = 0; i < 4; ++i) string_from_text("x");
  fault_arm(StringMemoryFault, 1);
  string_from_text("x");
}

void heap_growth_fails() {
  fault_arm(StringMemoryFault, 1);
  // With a 1024-byte heap a 2000-byte string cannot fit, so the heap must grow.
  string_new(2000, 1);
}

void segment_full() {
  string_new_in_segment(40000, 1);
  // The test expects this second segment string to find the segment area full.
  string_new_in_segment(30000, 1);
}

void segment_descriptor_meets_characters() {
  // Characters up to exactly `top`: the descriptor below it would overlap them.
  string_new_in_segment(uint32_t(SegmentStringArea.top - SegmentStringArea.used), 0);
}

void fixed_descriptor_meets_characters() {
  // Leaves only 2 bytes below top, too few for the fixed-length descriptor that follows.
  string_new_in_segment(uint32_t(SegmentStringArea.top - SegmentStringArea.used - 2), 1);
  string_fixed_at(SegmentStringArea.start + 16, 4, 0);
}

void fixed_descriptor_meets_its_own_buffer() {
  // A buffer that ends right at `top`: the descriptor below `top` would land on it.
  uint8_t* buffer = SegmentStringArea.start + SegmentStringArea.top - 10;
  string_fixed_at(buffer, 10, 0);
}

}  // namespace

// Each row runs in its own death test after fresh() with its own sizes, so an armed fault or a
// nearly full pool never carries over. The hook sends the box to stderr, where EXPECT_EXIT matches
// it.
TEST(StringMemoryExhausted, EndsWithTheOutOfMemoryBoxAndExitCodeZero) {
  const Case cases[] = {
      {"scratch block", 4, scratch_block_fails},
      {"descriptor block", 8, descriptor_block_fails},
      {"descriptor free stack", 8, descriptor_free_stack_fails},
      {"segment list", 9, segment_list_fails, HEAP, 4},
      {"heap list", 10, heap_list_fails, HEAP, 4},
      {"temporaries list", 11, temporaries_list_fails, HEAP, 4},
      {"heap growth", 12, heap_growth_fails, 1024},
      {"segment area full", 13, segment_full},
      {"segment descriptor", 14, segment_descriptor_meets_characters},
      {"fixed descriptor", 15, fixed_descriptor_meets_characters},
      {"fixed descriptor on its buffer", 15, fixed_descriptor_meets_its_own_buffer},
  };
  for (const Case& c : cases) {
    fresh(c.heap_size, c.list_capacity);
    platform_message_box_hook_set(box_to_stderr);
    std::string expected =
        "\\[Critical Error #" + std::to_string(c.caption_number) + "\\] Out of memory";
    EXPECT_EXIT(c.exhaust(), testing::ExitedWithCode(0), expected) << c.resource;
  }
}
