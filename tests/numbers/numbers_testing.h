// Shared by the numbers tests: each test starts with no error pending, QBasic's dialect, the
// generators at their start and a hook that records GW-BASIC's messages, and leaves the
// dialect QBasic's again. Each subject's suites are aliases of the one fixture.
#pragma once

#include "runtime/errors/errors.h"
#include "runtime/numbers/numbers.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace numbers_testing {

// GW-BASIC's largest numbers as the run-time goes on with them: its SINGLE's, which it also
// gives for DOUBLE functions (it works them out in single precision), and its DOUBLE's.
constexpr float GW_SINGLE_LARGEST = 0x1.fffffep126f;
constexpr double GW_DOUBLE_LARGEST = 0x1p127;

// The messages of the running test, one per line.
inline std::string Messages;
inline void message_record(const char* text) { Messages += std::string(text) + "\n"; }

inline int32_t pending_error() { return load_acquire(PendingError); }

// Exactly equal, and on failure both numbers to their last bit (the default shows six digits,
// which hides a difference in the last place).
inline ::testing::AssertionResult same_number(double got, double expected) {
  if (got == expected) return ::testing::AssertionSuccess();
  char text[80];
  std::snprintf(text, sizeof text, "%.17g, expected %.17g", got, expected);
  return ::testing::AssertionFailure() << text;
}

// A critical error's box goes to stderr, where a death test reads it.
inline int32_t box_to_stderr(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "[%s] %s\n", caption, text);
  std::fflush(stderr);
  return IDOK;
}

struct Fresh : ::testing::Test {
  void SetUp() override {
    store_release(PendingError, 0);
    store_release(EventFlag, 0);
    ErrorHandlerActive = 0;
    number_dialect_set(NUMBER_DIALECT_QBASIC);
    NumberMessageHook = message_record;
    Messages.clear();
    random_reset();
  }
  void TearDown() override {
    number_dialect_set(NUMBER_DIALECT_QBASIC);
    NumberMessageHook = nullptr;
    ErrorHandlerActive = 0;
    store_release(PendingError, 0);
    store_release(EventFlag, 0);
  }
  // Back to no error and no message between the rows of a table.
  static void next_row() {
    store_release(PendingError, 0);
    store_release(EventFlag, 0);
    Messages.clear();
  }
};

}  // namespace numbers_testing
