// Requests no memory can hold: huge counts and lengths end with the critical "Out of memory"
// box and exit code 0, never with a crash or a size that wrapped around.
#include "tests/strings/strings_testing.h"

#include <sys/resource.h>

using namespace strings_testing;

namespace {

constexpr const char* OUT_OF_MEMORY = "\\] Out of memory";

void in_one_gibibyte_repeat_max() {
  struct rlimit limit {};
  limit.rlim_cur = limit.rlim_max = rlim_t(1) << 30;
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::abort();
  string_repeat(INT32_MAX, '*');
  std::fprintf(stderr, "STRING$ returned\n");
}

// Two fixed-length strings that claim 2^31 - 1 bytes each over a tiny buffer: the sum does
// not fit a length, and nothing may be read before that is found.
void concat_beyond_the_length_field() {
  static uint8_t tiny[1];
  BasicString* huge = string_fixed_at(tiny, INT32_MAX, 1);
  string_concat(huge, huge);
}

}  // namespace

TEST(BadInput, HugeRequestsEndWithOutOfMemory) {
  struct Case {
    const char* what;
    void (*request)();
  } cases[] = {
      {"concatenation beyond 2^31-1", concat_beyond_the_length_field},
      {"string_new(2^32-1)", [] { string_new(UINT32_MAX, 1); }},
      {"segment string of 2^32-1", [] { string_new_in_segment(UINT32_MAX, 1); }},
      {"scratch_alloc(SIZE_MAX)", [] { scratch_alloc(SIZE_MAX); }},
#if !defined(__SANITIZE_ADDRESS__)  // AddressSanitizer aborts on a request this large
      {"scratch_alloc(SIZE_MAX / 4)", [] { scratch_alloc(SIZE_MAX / 4); }},
#endif
  };
  for (const Case& c : cases) {
    fresh();
    scratch_startup();
    platform_message_box_hook_set(box_to_stderr);
    EXPECT_EXIT(c.request(), testing::ExitedWithCode(0), OUT_OF_MEMORY) << c.what;
  }
}

TEST(BadInput, StringOfMaxCountInOneGibibyteEndsWithOutOfMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves far more address space than the limit";
#endif
  fresh();
  platform_message_box_hook_set(box_to_stderr);
  EXPECT_EXIT(in_one_gibibyte_repeat_max(), testing::ExitedWithCode(0),
              "Critical Error #12\\] Out of memory");
}

TEST(BadInput, NegativeCountsGiveEmptyStringsWithoutAnError) {
  fresh();
  for (int32_t count : {-1, -1000, INT32_MIN}) {
    EXPECT_EQ(string_repeat(count, '*')->length, 0) << count;
    EXPECT_EQ(string_spaces(count)->length, 0) << count;
    EXPECT_EQ(string_left(temporary("abc"), count)->length, 0) << count;
    EXPECT_EQ(string_right(variable("abc"), count)->length, 0) << count;
  }
  EXPECT_EQ(load_acquire(PendingError), 0);
  EXPECT_EQ(memory_violation(), "");
}
