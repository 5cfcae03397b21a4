// Error numbers, messages and the pending error of a statement.
#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "tools/testkit/testkit.h"

#include <gtest/gtest.h>

TEST(ErrorMessage, KnownAndUnknownNumbers) {
  EXPECT_STREQ(error_message(5), "Illegal function call");
  EXPECT_STREQ(error_message(15), "Unprintable error");
}
