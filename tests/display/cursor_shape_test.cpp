// The text cursor's shape: the pixel rows it covers for each start and stop scan line, on
// the three cell heights of the built-in fonts.
#include "runtime/display/frame_production.h"

#include <gtest/gtest.h>

namespace {

constexpr CursorRows NONE{1, 0};

TEST(CursorShape, RowsForEveryRuleOnEveryCellHeight) {
  struct Case {
    int32_t start, stop;
    CursorRows rows8, rows14, rows16;
  } cases[] = {
      {0, 0, {0, 0}, {0, 0}, {0, 0}},           // start and stop 0: the top row
      {3, 0, NONE, NONE, NONE},                 // stop 0 after a later start: hidden
      {7, 6, {6, 7}, {6, 13}, {6, 15}},         // stop before start: stop to the bottom
      {12, 9, NONE, {9, 13}, {9, 15}},          //   and nothing when stop is below the cell
      {2, 2, {2, 2}, {2, 2}, {2, 2}},           // one low scan line stays where it is
      {4, 4, {7, 7}, {13, 13}, {14, 14}},       // the default: an underline
      {6, 7, {6, 7}, {12, 13}, {13, 14}},       // two lines: the two bottom rows
      {3, 5, {5, 7}, {11, 13}, {12, 14}},       // three lines: the three bottom rows
      {3, 7, {4, 7}, {7, 13}, {8, 15}},         // more: the lower half
      {0, 3, {0, 3}, {0, 3}, {0, 3}},           // from the top, short: as given
      {1, 2, {1, 2}, {1, 2}, {1, 2}},
      {0, 7, {0, 7}, {0, 13}, {0, 15}},         // from the top, long: to the bottom
      {1, 4, {1, 7}, {1, 13}, {1, 15}},
      {2, 3, {2, 3}, {2, 3}, {2, 3}},
      {2, 4, {5, 7}, {11, 13}, {12, 14}},
      {2, 5, {2, 7}, {2, 13}, {2, 15}},
  };
  for (const Case& c : cases) {
    const CursorRows expected[] = {c.rows8, c.rows14, c.rows16};
    const int32_t heights[] = {8, 14, 16};
    for (int i = 0; i < 3; ++i) {
      CursorRows got = cursor_shape_rows(c.start, c.stop, heights[i]);
      bool got_none = got.first > got.last, want_none = expected[i].first > expected[i].last;
      if (want_none) {
        EXPECT_TRUE(got_none) << c.start << "-" << c.stop << " on " << heights[i] << " rows";
        continue;
      }
      EXPECT_EQ(got.first, expected[i].first) << c.start << "-" << c.stop << " on " << heights[i];
      EXPECT_EQ(got.last, expected[i].last) << c.start << "-" << c.stop << " on " << heights[i];
    }
  }
}

}  // namespace
