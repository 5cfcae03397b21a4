// BEEP: the bell draws nothing and leaves the cursor, even one parked at a line's end,
// where PRINT of any character would first move it to the next line.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Beep, DrawsNothingAndLeavesTheCursorWhereItIs) {
  struct Case {
    const char* what;
    int16_t row;
    std::string before;  // printed first, without a new line
    uint8_t parked;
  } cases[] = {
      {"mid-line", 3, "abc", 0},
      {"parked at the end of a line", 5, std::string(80, 'x'), 1},
  };
  for (const Case& c : cases) {
    screen_fresh();
    ImageRecord* r = WritePage.record;
    r->cursor_row = c.row;
    print(c.before, false);
    const int16_t column = r->cursor_column, row = r->cursor_row;
    ASSERT_EQ(r->pending_newline, c.parked) << c.what;
    const uint8_t* cells = image_data(r);
    const std::vector<uint8_t> page(cells, cells + size_t(r->width) * size_t(r->height) * 2);
    beep();
    EXPECT_EQ(r->cursor_column, column) << c.what;
    EXPECT_EQ(r->cursor_row, row) << c.what;
    EXPECT_EQ(r->pending_newline, c.parked) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(cells, cells + page.size()), page) << c.what;
    EXPECT_EQ(error_take(), 0) << c.what;
  }
}
