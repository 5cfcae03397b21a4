// FIELD's tie: a variable made a borrowed string over someone else's bytes gives its own
// characters back, shows the bytes as they change, and gets characters of its own again
// when assigned.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using BorrowTest = FreshStrings;

TEST_F(BorrowTest, AVariableTiedToBytesSeesThemUntilAnAssignmentUntiesIt) {
  uint8_t buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  BasicString* kept = variable("kept");
  BasicString* v = variable("its own text");
  string_borrow(v, buffer + 2, 3);
  EXPECT_EQ(text(v), "cde");
  EXPECT_EQ(v->is_borrowed, 1);
  EXPECT_EQ(live_slots(HeapStringList), 1) << "the variable's own characters were given back";
  buffer[3] = 'X';
  EXPECT_EQ(text(v), "cXe") << "the variable shows the buffer's bytes";
  string_assign(v, temporary("new value"));
  EXPECT_EQ(text(v), "new value");
  EXPECT_EQ(v->is_borrowed, 0) << "assignment ends the tie";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "abcXefgh") << "the buffer is untouched";
  EXPECT_EQ(live_slots(HeapStringList), 2);
  EXPECT_EQ(text(kept), "kept");
}

TEST_F(BorrowTest, TyingAgainOrReleasingATiedVariableLeavesTheHeapAlone) {
  uint8_t buffer[4] = {'w', 'x', 'y', 'z'};
  struct Case {
    const char* what;
    int32_t first, second;  // the two widths tied one after the other
  } cases[] = {{"wider", 1, 4}, {"narrower", 4, 2}, {"empty", 0, 0}, {"negative counts as 0", -3, 1}};
  for (const Case& c : cases) {
    BasicString* v = variable("value");
    string_borrow(v, buffer, c.first);
    string_borrow(v, buffer, c.second);
    EXPECT_EQ(v->length, c.second < 0 ? 0 : c.second) << c.what;
    EXPECT_EQ(HeapStringList.count, 0) << c.what;
    string_release(v);
    EXPECT_EQ(StringHeap.used, 0u) << c.what;
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "wxyz");
}
