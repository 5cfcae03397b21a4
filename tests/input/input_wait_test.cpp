// INPUT's key wait: empty polls and typed keys reach the editor without a string being made
// for them (the string memory sees nothing while INPUT waits for a numeric field).
#include "runtime/strings/strings_internal.h"
#include "tests/input/input_testing.h"

#include <gtest/gtest.h>

using namespace input_testing;

namespace {

// One entry per pass of the key wait: 0 leaves the pass without a key.
std::vector<int32_t> Passes;
size_t NextPass = 0;

void passes_hook() {
  if (NextPass >= Passes.size()) return;
  int32_t code = Passes[NextPass++];
  if (code == 0) return;
  key_down(code);
  key_up(code);
}

TEST(InputWait, MakesNoStringForEmptyPollsOrKeys) {
  input_fresh();
  Passes = {0, 0, 0, '4', 0, 0, '2', 0, KEY_F1, 0, ENTER};
  NextPass = 0;
  InputWaitHook = passes_hook;
  // The next string made would take this descriptor from the pool and clear it; a mark on it
  // shows whether any was made.
  string_release(string_new(0, 0));
  ASSERT_GT(DescriptorPool.free_count, 0u);
  BasicString* next = DescriptorPool.free_stack[DescriptorPool.free_count - 1];
  constexpr int32_t MARK = 0x5EED;
  next->length = MARK;

  int16_t value = 0;
  variable_set(1, &value, INPUT_INTEGER);
  input_statement(1, 1);
  InputWaitHook = nullptr;

  EXPECT_EQ(NextPass, Passes.size());
  EXPECT_EQ(value, 42);
  ASSERT_GT(DescriptorPool.free_count, 0u);
  EXPECT_EQ(DescriptorPool.free_stack[DescriptorPool.free_count - 1], next);
  EXPECT_EQ(next->length, MARK);
  next->length = 0;
}

}  // namespace
