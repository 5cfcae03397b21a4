// The compiled PRINT item: fitted to the line and printed from the characters the item
// already has, a temporary item consumed after it, nothing printed while an error is pending.
#include "program/program.h"
#include "runtime/errors/errors.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/strings_internal.h"
#include "runtime/util/shared_word.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

void start() {
  static bool started = false;
  if (!started) {
    char program[] = "csillag";
    char* argv[] = {program, nullptr};
    string_startup(1, argv);
    started = true;
  }
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
  screen_startup();
}

std::string row_text(int row) {
  const ImageRecord* r = WritePage.record;
  const uint8_t* cells = image_data(r) + size_t(row - 1) * r->width * 2;
  std::string s;
  for (int c = 0; c < r->width; ++c) s += char(cells[2 * c]);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

TEST(PrintItem, VariableIsPrintedWithoutACopyOfItsCharacters) {
  // A variable taking two thirds of the heap's free space: a copy of it could not be made
  // without growing the heap.
  start();
  size_t free_space = StringHeap.size - StringHeap.used - 2 * STRING_SLACK;
  uint32_t length = uint32_t(free_space / 3 * 2);
  BasicString* stars = string_new(length, 0);
  std::memset(stars->chars, '*', length);
  stars->chars[length - 1] = '!';
  const uint8_t* chars = stars->chars;
  size_t heap_size = StringHeap.size;

  EXPECT_TRUE(program_print_item(stars));
  program_print_end();

  EXPECT_EQ(StringHeap.size, heap_size) << "the item was copied";
  EXPECT_EQ(stars->chars, chars);
  EXPECT_EQ(stars->length, int32_t(length));
  // The line's end: its last row, then the row the new line left the cursor on.
  int32_t last = int32_t(length % 80 ? length % 80 : 80);
  EXPECT_EQ(row_text(23), std::string(size_t(last - 1), '*') + "!");
  EXPECT_EQ(WritePage.record->cursor_row, 24);
  EXPECT_EQ(WritePage.record->cursor_column, 1);
  string_release(stars);
}

TEST(PrintItem, TemporaryIsConsumedAndNothingPrintsWhileAnErrorIsPending) {
  struct Case {
    const char* what;
    bool literal;        // a borrowed literal, else a heap temporary
    bool error_pending;
  } cases[] = {
      {"heap temporary", false, false},
      {"literal", true, false},
      {"heap temporary after an error", false, true},
      {"literal after an error", true, true},
  };
  for (const Case& c : cases) {
    start();
    uint32_t mark = string_temporary_mark();
    BasicString* item = c.literal ? program_literal("Udvozlom ") : string_repeat(9, 'x');
    ASSERT_EQ(string_temporary_mark(), mark + 1) << c.what;
    if (c.error_pending) error_raise(5);
    EXPECT_EQ(program_print_item(item), !c.error_pending) << c.what;
    EXPECT_EQ(string_temporary_mark(), mark) << c.what << ": the temporary was not consumed";
    std::string expected = c.error_pending ? "" : c.literal ? "Udvozlom" : "xxxxxxxxx";
    EXPECT_EQ(row_text(1), expected) << c.what;
  }
  store_release(PendingError, 0);
  store_release(EventFlag, 0);
}
