// INPUT on the screen: a refused keystroke vanishes without a trace (also at the right edge
// and while the line scrolls the page), the drawn cursor of pixel pages, what entry saves
// and the finish restores, the stop path, the page copies' memory kept from one INPUT to the
// next, and the critical errors of the page copies.
#include "runtime/screen/fonts.h"
#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/frame_handshake.h"
#include "tests/input/input_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace input_testing;

namespace {

class InputScreen : public ::testing::Test {
 protected:
  void SetUp() override { input_fresh(); }
  void TearDown() override {
    InputWaitHook = nullptr;
    store_release(StopRequest, 0);
  }
  int16_t number_ = 0;
  void integer_variable() {
    variable_set(1, &number_, INPUT_INTEGER);
  }
};

TEST_F(InputScreen, RefusedKeyAtTheRightEdgeKeepsTheParkedCursor) {
  // The prompt and two digits end exactly in column 80; the refused 'x' wraps to row 2, and
  // the next digit must still go to row 2, column 1.
  print(std::string(76, '-') + "? ", false);
  integer_variable();
  input_type(K("12x3"), 1, 0);
  EXPECT_EQ(row_text(page0(), 1), std::string(76, '-') + "? 12");
  EXPECT_EQ(row_text(page0(), 2), "3");
  EXPECT_EQ(number_, 123);
  EXPECT_EQ(page0()->cursor_row, 2);
  EXPECT_EQ(page0()->cursor_column, 2);
}

TEST_F(InputScreen, RefusedKeyWhileTheLineScrollsThePage) {
  ImageRecord* r = page0();
  for (int row = 1; row < r->view_bottom; ++row) print("row " + std::to_string(row), true);
  print("? ", false);
  int32_t prompt_row = r->cursor_row;
  variable_set(1, string_new(0, 0), INPUT_STRING);
  std::string typed(100, 'k');
  input_type(K("\"" + typed + "\"") + K("!") + std::vector<int32_t>{BACKSPACE} + K("\""), 1, 0);
  // The opening quote, 100 characters and the closing quote; '!' after it was refused, the
  // Backspace removed the closing quote and the last '"' closed it again.
  auto* s = static_cast<BasicString*>(InputVariableTable[1]);
  EXPECT_EQ(text_of(s), typed);
  EXPECT_EQ(row_text(r, prompt_row - 1), "? \"" + typed.substr(0, 77));
  EXPECT_EQ(row_text(r, prompt_row), typed.substr(77) + "\"");
  EXPECT_EQ(row_text(r, prompt_row - 2), "row " + std::to_string(prompt_row - 1));
  string_release(s);
}

TEST_F(InputScreen, EntrySavesAndFinishRestores) {
  integer_variable();
  int32_t slots_before = ImageTable.slot_count;
  int32_t read_before = get_read_page();
  page_record(1);
  set_read_page(1);  // a different read page than the edited page 0
  read_before = get_read_page();
  page0()->cursor_visible = 0;
  std::vector<int32_t> read_during;
  std::vector<uint8_t> visible_during;
  Typist t;
  t.keys = K("7");
  t.between_keys = [&] {
    read_during.push_back(get_read_page());
    visible_during.push_back(page0()->cursor_visible);
  };
  input_run(t, 1);
  for (int32_t h : read_during) EXPECT_EQ(h, get_write_page());
  for (uint8_t v : visible_during) EXPECT_EQ(v, 1);
  EXPECT_EQ(get_read_page(), read_before);
  EXPECT_EQ(page0()->cursor_visible, 0);
  EXPECT_EQ(load_acquire(AutoDisplay), 1);
  // Both working copies are gone again.
  for (int32_t slot = slots_before; slot < ImageTable.slot_count; ++slot)
    EXPECT_EQ(image_record(slot)->in_use, 0) << slot;
  EXPECT_EQ(number_, 7);
}

TEST_F(InputScreen, StopRequestReturnsAtOnceLeavingEverything) {
  integer_variable();
  page0()->cursor_visible = 0;
  store_release(AutoDisplay, 0);
  Typist t;
  t.keys = K("4");
  t.between_keys = [&] {
    if (InputEditor.accepted_length == 1) store_release(StopRequest, 1);
  };
  input_run(t, 1);
  EXPECT_EQ(number_, 4);
  EXPECT_EQ(page0()->cursor_visible, 1);    // not restored
  EXPECT_EQ(load_acquire(AutoDisplay), 1);  // not handed back
  EXPECT_EQ(get_read_page(), get_write_page());
  EXPECT_EQ(image_record(-InputEditor.entry_image)->in_use, 1);
}

// The pixels of a cell-sized block, row by row.
std::vector<uint32_t> block(int32_t x0, int32_t y0, int32_t w, int32_t h) {
  std::vector<uint32_t> out;
  for (int32_t y = y0; y < y0 + h; ++y)
    for (int32_t x = x0; x < x0 + w; ++x) out.push_back(pixel_read(x, y));
  return out;
}

TEST_F(InputScreen, PixelPageShowsADrawnCursorOnlyWhileWaiting) {
  screen_set(12, 0, 0, 0, 1);
  integer_variable();
  ImageRecord* r = WritePage.record;
  ASSERT_EQ(r->is_text, 0);
  int32_t w = font_cell_width(r->font), h = font_cell_height(r->font);
  print("? ", false);
  std::vector<uint32_t> blank = block(2 * w, 0, w, h);
  std::vector<uint32_t> cursor(blank.size());
  for (size_t i = 0; i < blank.size(); ++i) cursor[i] = blank[i] ^ r->foreground;
  std::vector<std::vector<uint32_t>> seen_at_column_3, seen_at_column_4;
  Typist t;
  t.keys = K("x5");  // the refused x redraws the page under the cursor
  t.between_keys = [&] {
    if (r->cursor_column == 3) seen_at_column_3.push_back(block(2 * w, 0, w, h));
    if (r->cursor_column == 4) seen_at_column_4.push_back(block(3 * w, 0, w, h));
  };
  input_run(t, 1, 0);
  ASSERT_FALSE(seen_at_column_3.empty());
  for (const auto& b : seen_at_column_3) EXPECT_EQ(b, cursor);
  ASSERT_FALSE(seen_at_column_4.empty());
  for (const auto& b : seen_at_column_4) EXPECT_EQ(b, cursor);
  // After Enter no cursor is left: the cell after "5" is blank again.
  EXPECT_EQ(block(3 * w, 0, w, h), blank);
  EXPECT_EQ(number_, 5);
}

// Critical errors end the process: run in a child that reports the box on stderr.
int32_t box_to_stderr(const char* text, const char* caption, uint32_t) {
  std::fprintf(stderr, "[%s] %s\n", caption, text);
  return IDOK;
}

// INPUT of an INTEGER on a screen of `columns` x `rows` with a refused key, so that the line
// is redrawn from the copies. Returns the image memory the INPUT asked for.
int32_t input_on_screen(int32_t columns, int32_t rows, const std::string& what) {
  if (page0()->width != columns || page0()->height != rows) width_set(0, columns, rows, 3);
  ImageRecord* page = page0();
  EXPECT_EQ(page->width, columns) << what;
  EXPECT_EQ(page->height, rows) << what;
  print("? ", false);
  int32_t row = page->cursor_row;
  int16_t number = 0;
  variable_set(1, &number, INPUT_INTEGER);
  int32_t calls = image_memory_calls([] { input_type(K("12x3"), 1); });
  EXPECT_EQ(row_text(page, row), "? 123") << what;
  EXPECT_EQ(number, 123) << what;
  EXPECT_EQ(error_take(), 0) << what;
  return calls;
}

// INPUT whose `failing`-th request for image memory fails; with `grown`, on a taller screen
// after an INPUT on the start-up one, so that the copies must grow.
void input_with_failing_copy(int32_t failing, bool grown = false) {
  platform_message_box_hook_set(box_to_stderr);
  if (grown) {
    input_on_screen(80, 25, "before");
    width_set(0, 80, 50, 3);
  }
  int16_t v = 0;
  variable_set(1, &v, INPUT_INTEGER);
  fault_arm(ImageMemoryFault, failing);
  input_statement(1, 1);
  std::fprintf(stderr, "INPUT returned\n");
  std::exit(3);
}

TEST_F(InputScreen, PageCopiesThatCannotBeMadeAreCritical) {
  // The entry copy takes the cells and the palette, the scratch copy likewise.
  EXPECT_EXIT(input_with_failing_copy(1), ::testing::ExitedWithCode(0),
              "\\[Critical Error #16\\] Out of memory");
  EXPECT_EXIT(input_with_failing_copy(3), ::testing::ExitedWithCode(0),
              "\\[Critical Error #17\\] Out of memory");
}

TEST_F(InputScreen, AnInputOnAPageNoLargerThanBeforeObtainsNoMemory) {
  struct Case {
    const char* what;
    int32_t columns, rows;
    int32_t calls;  // image memory the INPUT asks for
  } cases[] = {
      {"the first INPUT: cells and palette of both copies", 80, 25, 4},
      {"the same page again", 80, 25, 0},
      {"a narrower screen", 40, 25, 0},
      {"a taller screen: the cells of both copies grow", 80, 50, 2},
      {"back to the start-up size", 80, 25, 0},
      {"the taller screen again", 80, 50, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(input_on_screen(c.columns, c.rows, c.what), c.calls) << c.what;
}

TEST_F(InputScreen, PageCopiesThatCannotGrowAreCritical) {
  // The palettes are kept from the first INPUT; only the cells of each copy grow.
  EXPECT_EXIT(input_with_failing_copy(1, true), ::testing::ExitedWithCode(0),
              "\\[Critical Error #16\\] Out of memory");
  EXPECT_EXIT(input_with_failing_copy(2, true), ::testing::ExitedWithCode(0),
              "\\[Critical Error #17\\] Out of memory");
}

}  // namespace
