// The text a selection of cells copies: the rectangle whichever way it was dragged, each
// row without its trailing blanks, rows joined (not ended) by new lines, and the screen's
// characters through the code page into UTF-8.
#include "runtime/display/display_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text page of `columns` x rows cells from lines of code page bytes, blank-padded, with
// attribute 7.
std::vector<uint8_t> page_of(const std::vector<std::string>& lines, int32_t columns) {
  std::vector<uint8_t> cells;
  for (const std::string& line : lines) {
    for (int32_t c = 0; c < columns; ++c) {
      cells.push_back(c < int32_t(line.size()) ? uint8_t(line[size_t(c)]) : uint8_t(' '));
      cells.push_back(7);
    }
  }
  return cells;
}

TEST(CellSelection, RectangleIsTheSameWhicheverCornerTheDragStartedAt) {
  struct Case {
    int32_t ca, ra, cb, rb;
  } cases[] = {{2, 1, 5, 3}, {5, 3, 2, 1}, {5, 1, 2, 3}, {2, 3, 5, 1}};
  for (const Case& c : cases) {
    CellRect r = cell_rect_of(c.ca, c.ra, c.cb, c.rb);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.bottom, 3) << c.ca << "," << c.ra << " to " << c.cb << "," << c.rb;
  }
}

TEST(CellSelection, TextOfARectangle) {
  const int32_t columns = 12;
  const std::vector<uint8_t> page = page_of(
      {"Hello world", "  indented  ", "", "a\x82\x94\x81 \xC9\xCD\xBB", std::string("x\0y", 3)},
      columns);
  struct Case {
    const char* name;
    CellRect r;
    std::string text;
  } cases[] = {
      {"one row", {0, 0, 10, 0}, "Hello world"},
      {"trailing blanks of the row go", {0, 1, 11, 1}, "  indented"},
      {"leading blanks stay", {0, 1, 4, 1}, "  ind"},
      {"a column cut", {6, 0, 8, 1}, "wor\nnte"},
      {"an empty row stays a row", {0, 0, 4, 2}, "Hello\n  ind\n"},
      {"the code page's letters and box lines", {0, 3, 7, 3}, "aéöü ╔═╗"},
      {"a zero cell is a blank", {0, 4, 2, 4}, "x y"},
      {"one cell", {4, 0, 4, 0}, "o"},
      {"blank cells only", {0, 2, 11, 2}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cell_rect_text(page.data(), columns, c.r), c.text) << c.name;
}

}  // namespace
