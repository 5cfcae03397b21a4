// Golden screens: the fixture format and its readable diff, and the dialogue's own screen
// laid out by the statements' calls in the dialogue's order.
#include "tests/screen/screen_support.h"
#include "tools/testkit/golden.h"

#include <gtest/gtest.h>

namespace {

testkit::GoldenScreen screen_now() {
  const ImageRecord* r = load_acquire(DisplayPage.record);
  testkit::GoldenScreen s = testkit::golden_capture(image_data(r), r->width, r->height);
  s.cursor_column = r->cursor_column;
  s.cursor_row = r->cursor_row;
  return s;
}

BasicString* literal(const char* text) { return string_from_text(text); }

// PRINT a; b; ... with a final new line: fit check and print for every item, then the
// permanent empty string with the new-line flag.
void print_statement(std::initializer_list<BasicString*> items) {
  for (BasicString* item : items) {
    print_fit_check(item);
    print_string(item, false);
  }
  print_string(PermanentEmptyString, true);
}

// INPUT: the prompt (if any) and "? ", then the typed characters echoed one by one, and
// the new line of Enter.
void input_statement(const char* prompt, const char* typed) {
  if (prompt) print_string(literal(prompt), false);
  print_string(literal("? "), false);
  for (const char* c = typed; *c; ++c) print_string(string_from_bytes(c, 1), false);
  print_string(PermanentEmptyString, true);
}

}  // namespace

TEST(GoldenScreen, DialogueLaysOutAsOnAPc) {
  strings_start_once();
  screen_fresh();
  uint32_t mark = string_temporary_mark();

  input_statement("Kerem adja meg a neve't: ", "Peter");
  print_statement({literal("Udvozlom "), literal("Peter")});
  input_statement("Hany csillagot szeretne?", "3");
  print_statement({string_repeat(3, '*')});
  print_statement({literal("Ker me'g csillagot? (i\\n)")});
  input_statement(nullptr, "n");
  print_statement({literal("Koszonom hogy hasznaltad a szoftvert!")});
  // END: the prompt on the bottom row of the shown page.
  set_write_page(get_display_page());
  view_print(WritePage.record->height, WritePage.record->height, true);
  print_string(PermanentEmptyString, true);
  print_string(literal("Press any key to continue"), false);
  string_release_temporaries(mark, 0);
  ASSERT_EQ(error_take(), 0);

  testkit::GoldenScreen expected;
  std::string error;
  ASSERT_TRUE(testkit::golden_load(testkit::golden_fixture_path("dialogue.screen"), expected, error))
      << error;
  std::string diff = testkit::golden_diff(expected, screen_now());
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST(GoldenScreen, FormatRoundTripsEscapesAttributesAndCursor) {
  testkit::GoldenScreen s;
  s.width = 6;
  s.height = 2;
  s.characters = {'a', '\\', 'x', '4', '1', 0xDB, ' ', 7, ' ', ' ', ' ', ' '};
  s.attributes = {0x07, 0x07, 0x1E, 0x1E, 0x1E, 0x9E, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07};
  s.cursor_column = 3;
  s.cursor_row = 2;
  std::string text = testkit::golden_format(s);
  EXPECT_EQ(text,
            "screen 6 2\n|a\\x5Cx41\\xDB|\n| \\x07|\nattributes\n07x2 1Ex3 9Ex1\n07x6\ncursor 3 2\n");
  testkit::GoldenScreen back;
  std::string error;
  ASSERT_TRUE(testkit::golden_parse(text, back, error)) << error;
  EXPECT_EQ(testkit::golden_diff(s, back), "");
}

TEST(GoldenScreen, DiffNamesTheRowsColumnsAttributesAndCursorThatDiffer) {
  testkit::GoldenScreen a, b;
  std::string error;
  ASSERT_TRUE(testkit::golden_parse("screen 8 2\n|abcdef|\n|same|\nattributes all 07\ncursor 1 1\n", a, error));
  ASSERT_TRUE(testkit::golden_parse("screen 8 2\n|abXdeY|\n|same|\nattributes\n07x8\n07x4 1Ex4\n", b, error));
  b.cursor_column = 2;
  b.cursor_row = 1;
  EXPECT_EQ(testkit::golden_diff(a, b),
            "row 1 characters differ:\n"
            "  expected |abcdef|\n"
            "  actual   |abXdeY|\n"
            "              ^  ^\n"
            "row 2 attributes differ: expected 07x8, actual 07x4 1Ex4\n"
            "cursor: expected column 1 row 1, actual column 2 row 1\n");
}

TEST(GoldenScreen, MalformedFixturesAreReported) {
  const char* bad[] = {
      "screen 0 2\n",
      "screen 4 1\nabcd\nattributes all 07\n",
      "screen 4 1\n|abcde|\nattributes all 07\n",
      "screen 4 1\n|ab|\nattributes\n07x3\n",
      "screen 4 2\n|ab|\n",
  };
  for (const char* text : bad) {
    testkit::GoldenScreen s;
    std::string error;
    EXPECT_FALSE(testkit::golden_parse(text, s, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}
