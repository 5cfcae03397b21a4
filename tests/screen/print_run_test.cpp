// Long PRINTs on text pages go through in runs written a row at a time, scrolling the window
// once by many rows. Every case here is printed twice from the same page, once character by
// character (the reference) and once in runs, and the two pages must agree cell by cell, in
// cursor, pending new line and window.
#include "tests/screen/screen_support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <vector>

namespace {

struct PageState {
  std::vector<uint8_t> cells;
  int16_t cursor_column, cursor_row, view_top, view_bottom;
  uint8_t pending_newline;
};

PageState page_state(const ImageRecord* r) {
  const uint8_t* data = image_data(r);
  return {std::vector<uint8_t>(data, data + size_t(r->width) * r->height * 2),
          r->cursor_column, r->cursor_row, r->view_top, r->view_bottom, r->pending_newline};
}

void page_restore(ImageRecord* r, const PageState& s) {
  std::memcpy(image_data(r), s.cells.data(), s.cells.size());
  r->cursor_column = s.cursor_column;
  r->cursor_row = s.cursor_row;
  r->view_top = s.view_top;
  r->view_bottom = s.view_bottom;
  r->pending_newline = s.pending_newline;
}

// The first difference between the two pages, or "" when they agree.
std::string page_difference(const ImageRecord* r, const PageState& reference, const PageState& runs) {
  std::ostringstream out;
  auto field = [&](const char* name, int a, int b) {
    if (a != b && out.str().empty()) out << name << ": reference " << a << ", runs " << b;
  };
  field("cursor_column", reference.cursor_column, runs.cursor_column);
  field("cursor_row", reference.cursor_row, runs.cursor_row);
  field("pending_newline", reference.pending_newline, runs.pending_newline);
  field("view_top", reference.view_top, runs.view_top);
  field("view_bottom", reference.view_bottom, runs.view_bottom);
  for (size_t i = 0; i < reference.cells.size() && out.str().empty(); ++i) {
    if (reference.cells[i] == runs.cells[i]) continue;
    size_t cell = i / 2;
    out << (i % 2 ? "attribute" : "character") << " of row " << cell / r->width + 1
        << ", column " << cell % r->width + 1 << ": reference " << int(reference.cells[i])
        << ", runs " << int(runs.cells[i]);
  }
  return out.str();
}

// Cells the print must either keep or move, none of them blank, so that a row left in place,
// moved by the wrong count or filled by mistake shows.
void page_scribble(ImageRecord* r, uint32_t seed) {
  std::mt19937 random(seed);
  uint8_t* data = image_data(r);
  for (size_t i = 0; i < size_t(r->width) * r->height; ++i) {
    data[2 * i] = uint8_t('a' + random() % 26);
    data[2 * i + 1] = uint8_t(0x20 + random() % 0x50);
  }
}

// Prints the text from the state `start` both ways; "" when the pages agree.
std::string print_both_ways(const std::string& text, bool newline, const PageState& start) {
  ImageRecord* r = WritePage.record;
  page_restore(r, start);
  PrintCharacterByCharacter = 1;
  print(text, newline);
  PageState reference = page_state(r);
  page_restore(r, start);
  PrintCharacterByCharacter = 0;
  print(text, newline);
  return page_difference(r, reference, page_state(r));
}

struct Shape {
  int columns, rows;
};

// A fresh screen of the shape, in colours that no scribbled cell has.
ImageRecord* page_of_shape(Shape shape) {
  screen_fresh();
  if (shape.columns != 80 || shape.rows != 25) width_set(0, shape.columns, shape.rows, 3);
  colour_set(14, 1, 0, 3);
  EXPECT_EQ(error_take(), 0) << shape.columns << " x " << shape.rows;
  return WritePage.record;
}

// Stars with, every `every` characters, one of the codes PRINT acts on or a low glyph.
std::string stars_with_codes(int length, int every) {
  static const char CODES[] = {'\n', '\r', '\t', '\x0B', '\x1C', '\x1D', '\x1E', '\x1F',
                               '\x0C', '\0', '\x08', '\x1B', '\x0E'};
  std::string text(size_t(length), '*');
  for (int i = every - 1, k = 0; i < length; i += every, ++k) text[size_t(i)] = CODES[k % sizeof CODES];
  return text;
}

}  // namespace

TEST(PrintRun, AgreesWithCharacterByCharacterCellForCell) {
  const Shape shapes[] = {{80, 25}, {40, 25}, {80, 50}, {7, 3}};
  struct Window {
    const char* what;
    int top, bottom;  // 0: the new page's window; negative: counted from the last row
  } windows[] = {
      {"new page's window", 0, 0},
      {"whole page", 1, -1},
      {"one row", 2, 2},
      {"the last row alone", -1, -1},
      {"several rows", 2, -2},
  };
  struct Start {
    const char* what;
    int column, row;  // 0: middle; negative: counted from the last column or row
    bool window_row;  // the row counts from the window's bottom instead of the page's
    uint8_t pending;
  } starts[] = {
      {"home", 1, 1, false, 0},
      {"last column of row 1", -1, 1, false, 0},
      {"middle of the window's last row", 0, -1, true, 0},
      {"start of the window's last row", 1, -1, true, 0},
      {"parked on the window's last row", -1, -1, true, 1},
      {"page's last row", 5, -1, false, 0},
      {"parked on the page's last row", -1, -1, false, 1},
      {"row above the window's last", 2, -2, true, 0},
  };
  for (Shape shape : shapes) {
    ImageRecord* r = page_of_shape(shape);
    const int page = shape.columns * shape.rows;
    for (const Window& w : windows) {
      int top = w.top < 0 ? shape.rows + 1 + w.top : w.top;
      int bottom = w.bottom < 0 ? shape.rows + 1 + w.bottom : w.bottom;
      if (w.top == 0) {
        view_print(0, 0, false);
        r->view_bottom = int16_t(shape.rows > 1 ? shape.rows - 1 : 1);  // as SCREEN leaves it
      } else {
        if (top < 1 || bottom > shape.rows || top > bottom) continue;
        view_print(top, bottom, true);
        ASSERT_EQ(error_take(), 0) << w.what;
      }
      const int window = shape.columns * (r->view_bottom - r->view_top + 1);
      const int lengths[] = {0, 1, 79, 80, 81, shape.columns - 1, shape.columns, shape.columns + 1,
                             2 * shape.columns, window - 1, window, window + 1, page - 1, page,
                             page + 1, 3 * page + 17};
      for (const Start& s : starts) {
        page_scribble(r, uint32_t(shape.columns * 1000 + shape.rows));
        int last_row = s.window_row ? r->view_bottom : shape.rows;
        r->cursor_column = int16_t(s.column == 0   ? (shape.columns + 1) / 2
                                   : s.column < 0 ? shape.columns + 1 + s.column
                                                  : std::min(s.column, int(shape.columns)));
        int row = s.row < 0 ? last_row + 1 + s.row : s.row;
        r->cursor_row = int16_t(std::max(1, row));
        r->pending_newline = s.pending;
        const PageState start = page_state(r);
        for (int length : lengths) {
          if (length < 0) continue;
          for (int every : {0, 97, 7}) {
            std::string text = every ? stars_with_codes(length, every) : std::string(size_t(length), '*');
            for (bool newline : {false, true}) {
              std::string difference = print_both_ways(text, newline, start);
              ASSERT_EQ(difference, "")
                  << shape.columns << " x " << shape.rows << ", " << w.what << ", " << s.what
                  << ", " << length << " characters, code every " << every
                  << (newline ? ", new line" : ", no new line");
            }
          }
        }
      }
    }
  }
}

TEST(PrintRun, AgreesWithCharacterByCharacterOnRandomTexts) {
  // Random pages, windows, cursors and texts: runs of glyphs of every length between codes.
  std::mt19937 random(20240611);
  const Shape shapes[] = {{80, 25}, {40, 25}, {13, 4}, {1, 1}, {2, 30}};
  static const uint8_t CODES[] = {9, 10, 11, 12, 13, 28, 29, 30, 31, 0, 8, 27, 255, 32};
  for (int trial = 0; trial < 400; ++trial) {
    Shape shape = shapes[random() % std::size(shapes)];
    ImageRecord* r = page_of_shape(shape);
    int top = 1 + int(random() % uint32_t(shape.rows));
    int bottom = top + int(random() % uint32_t(shape.rows - top + 1));
    view_print(top, bottom, true);
    ASSERT_EQ(error_take(), 0);
    page_scribble(r, random());
    r->cursor_column = int16_t(1 + random() % uint32_t(shape.columns));
    r->cursor_row = int16_t(1 + random() % uint32_t(shape.rows));
    r->pending_newline = uint8_t(random() % 4 == 0);
    if (random() % 4 == 0) {
      // States no statement leaves but a CHAIN hand-over may bring: a cursor off the page and
      // a window that does not fit it.
      top = int(random() % uint32_t(shape.rows + 2));
      bottom = int(random() % uint32_t(shape.rows + 2));
      r->view_top = int16_t(top);
      r->view_bottom = int16_t(bottom);
      r->cursor_column = int16_t(random() % uint32_t(shape.columns + 2));
      r->cursor_row = int16_t(random() % uint32_t(shape.rows + 2));
    }
    const PageState start = page_state(r);
    std::string text;
    int pieces = int(random() % 6);
    for (int p = 0; p < pieces; ++p) {
      int page = shape.columns * shape.rows;
      int run = int(random() % uint32_t(3 * page + 3));
      text += std::string(size_t(run), char('A' + random() % 26));
      if (random() % 3) text += char(CODES[random() % std::size(CODES)]);
    }
    bool newline = random() % 2;
    std::string difference = print_both_ways(text, newline, start);
    ASSERT_EQ(difference, "") << "trial " << trial << ": " << shape.columns << " x " << shape.rows
                              << ", window " << top << " to " << bottom << ", text of "
                              << text.size() << (newline ? ", new line" : ", no new line");
  }
}

TEST(PrintRun, ManyPagesLeaveTheirLastRowsInTheWindowAndRowTwentyFiveAlone) {
  // What the dialogue shows after a line of stars many pages long, without a model: the
  // window ends with its last full rows, the rest of the line and the cursor after it.
  screen_fresh();
  ImageRecord* r = WritePage.record;
  r->cursor_row = 25;
  print("bottom row", false);
  r->cursor_row = 3;
  r->cursor_column = 1;
  std::string stars;
  for (int i = 0; i < 80 * 25 * 40 + 5; ++i) stars += char('0' + (i / 80) % 10);
  print(stars, true);
  int last_full = (80 * 25 * 40) / 80 - 1;  // index of the last full row of the line
  for (int row = 1; row <= 22; ++row) {
    int line = last_full - (22 - row);
    EXPECT_EQ(row_text(r, row), std::string(80, char('0' + line % 10))) << "row " << row;
  }
  EXPECT_EQ(row_text(r, 23), "00000");
  EXPECT_TRUE(row_blank(r, 24));
  EXPECT_EQ(r->cursor_row, 24);
  EXPECT_EQ(r->cursor_column, 1);
  EXPECT_EQ(r->pending_newline, 0);
  EXPECT_EQ(row_text(r, 25), "bottom row");
}
