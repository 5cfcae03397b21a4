// The name a Print Screen picture is saved under: the program, the local date and time, and
// a number when a picture of the same second exists.
#include "runtime/display/display_internal.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPictureName, ProgramDateAndTime) {
  struct Case {
    int32_t days, ms, attempt;
    const char* name;
  } cases[] = {
      {0, 0, 0, "csillag-1970-01-01-000000.png"},
      {20804, 26052000, 0, "csillag-2026-12-17-071412.png"},
      {20804, 86399999, 0, "csillag-2026-12-17-235959.png"},
      {11016, 43200000, 0, "csillag-2000-02-29-120000.png"},  // a leap day
      {11016, 43200000, 1, "csillag-2000-02-29-120000-2.png"},
      {11016, 43200000, 2, "csillag-2000-02-29-120000-3.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(window_picture_name("csillag", c.days, c.ms, c.attempt), c.name) << c.days << " " << c.ms;
}

}  // namespace
