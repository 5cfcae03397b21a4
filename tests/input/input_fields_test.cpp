// INPUT's fields: strings with quotes and commas, LINE INPUT, several variables filled as
// their fields are typed, the 255-character line, TAB and the keys INPUT ignores.
#include "tests/input/input_testing.h"

#include <gtest/gtest.h>

using namespace input_testing;

namespace {

// Every test starts from input_fresh with two empty strings. TearDown sets InputWaitHook back to
// null and releases both strings.
class InputFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { strings_start_once(); }
  void SetUp() override {
    input_fresh();
    name_ = string_new(0, 0);
    other_ = string_new(0, 0);
  }
  void TearDown() override {
    InputWaitHook = nullptr;
    string_release(name_);
    string_release(other_);
  }

  BasicString* name_ = nullptr;
  BasicString* other_ = nullptr;
};

TEST_F(InputFields, StringFieldsFollowTheQuoteRules) {
  constexpr uint32_t LINE_INPUT = INPUT_STRING | INPUT_TYPE_LINE;
  struct Case {
    const char* name;
    uint32_t type;
    std::vector<int32_t> keys;
    std::string value;
    std::string row;
  } cases[] = {
      {"comma refused with one variable", INPUT_STRING, K("hello, world"), "hello world",
       "? hello world"},
      {"quoted comma", INPUT_STRING, K("\"hello, world\""), "hello, world", "? \"hello, world\""},
      {"nothing but a comma after the closing quote", INPUT_STRING, K("\"ab\"c"), "ab", "? \"ab\""},
      {"unclosed quote", INPUT_STRING, K("\"ab,c"), "ab,c", "? \"ab,c"},
      {"quote inside an unquoted field", INPUT_STRING, K("a\"b\""), "a\"b\"", "? a\"b\""},
      {"quote after a space is ordinary", INPUT_STRING, K(" \"x"), " \"x", "?  \"x"},
      {"LINE INPUT takes commas and quotes", LINE_INPUT, K("\"a\", b"), "\"a\", b", "? \"a\", b"},
      {"TAB on an empty line", INPUT_STRING, std::vector<int32_t>{TAB} + K("x"), "        x",
       "?         x"},
      {"TAB after three characters", INPUT_STRING, K("abc") + std::vector<int32_t>{TAB} + K("d"),
       "abc     d", "? abc     d"},
      {"Backspace over a closing quote reopens it", INPUT_STRING,
       K("\"a\"") + std::vector<int32_t>{BACKSPACE} + K(",b\""), "a,b", "? \"a,b\""},
      {"high and escape characters", INPUT_STRING, {27, 128, 255, 0}, std::string("\x1b\x80\xff\0", 4),
       std::string("? \x1b\x80\xff\0", 6)},
      {"Enter at once", INPUT_STRING, {}, "", "?"},
  };
  // name_ is set to "old value" first, so the "Enter at once" case, which expects "", shows that
  // the old value is replaced rather than kept.
  for (const Case& c : cases) {
    input_fresh();
    string_assign(name_, string_from_text("old value"));
    // The "? " printed first is why every expected row starts with it; the rest of the row is what
    // INPUT echoed. For example, the refused comma in "hello, world" leaves "hello world".
    print("? ", false);
    variable_set(1, name_, c.type);
    input_type(c.keys, 1);
    EXPECT_EQ(text_of(name_), c.value) << c.name;
    EXPECT_EQ(row_text(page0(), 1), c.row) << c.name;
  }
}

// The 4-byte view over buffer shows three rules: "abcdef" stops at "abcd" because the extra keys
// are refused, "ab" is padded to "ab  ", and Enter alone gives four spaces, overwriting "wxyz".
TEST_F(InputFields, FixedLengthStringRefusesALongerFieldAndIsPaddedWithSpaces) {
  char buffer[5] = "wxyz";
  struct Case {
    std::vector<int32_t> keys;
    std::string value;
  } cases[] = {{K("abcdef"), "abcd"}, {K("ab"), "ab  "}, {{}, "    "}};
  for (const Case& c : cases) {
    input_fresh();
    BasicString* fixed = string_fixed_at(buffer, 4, 0);
    variable_set(1, fixed, INPUT_STRING);
    input_type(c.keys, 1);
    EXPECT_EQ(std::string(buffer, 4), c.value);
    string_release(fixed);
  }
}

// Eleven snapshots are taken for ten keys, and the first one is {"", 0, ""}. So 99 and "old" are
// already replaced by the empty line's values before any key is typed.
TEST_F(InputFields, TwoVariablesAreFilledAsTheirFieldsAreTyped) {
  int16_t number = 99;
  variable_set(1, &number, INPUT_INTEGER);
  variable_set(2, name_, INPUT_STRING);
  string_assign(name_, string_from_text("old"));
  struct Seen {
    std::string line;
    int16_t number;
    std::string name;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  Typist t;
  t.keys = K("5,x") + std::vector<int32_t>{BACKSPACE, BACKSPACE} + K("3,y,z");
  t.between_keys = [&] { seen.push_back({accepted_line(), number, text_of(name_)}); };
  print("? ", false);
  input_run(t, 2);
  // The repeated {"53,y", 53, "y"} is the third comma, refused because there are only two
  // variables; the following z then joins "y".
  std::vector<Seen> expected = {
      {"", 0, ""},       {"5", 5, ""},       {"5,", 5, ""},     {"5,x", 5, "x"},
      {"5,", 5, ""},     {"5", 5, ""},       {"53", 53, ""},    {"53,", 53, ""},
      {"53,y", 53, "y"}, {"53,y", 53, "y"},  {"53,yz", 53, "yz"},
  };
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(row_text(page0(), 1), "? 53,yz");
}

// The second field is still empty after "5,", yet b already reads 0 rather than its old 1.
TEST_F(InputFields, ANumberFieldAfterACommaStartsAtZero) {
  int16_t a = 1, b = 1;
  variable_set(1, &a, INPUT_INTEGER);
  variable_set(2, &b, INPUT_INTEGER);
  std::vector<std::pair<int16_t, int16_t>> seen;
  Typist t;
  t.keys = K("5,");
  t.between_keys = [&] { seen.push_back({a, b}); };
  input_run(t, 2);
  EXPECT_EQ(seen.back(), std::make_pair(int16_t(5), int16_t(0)));
}

// 254 a's plus "b" fill the 255 characters, so "cdef" and the first TAB are refused. Backspace
// frees one place for "z", and the last TAB and "q" are refused again.
TEST_F(InputFields, LineStopsAt255CharactersButStillTakesEditingKeys) {
  variable_set(1, name_, INPUT_STRING);
  print("? ", false);
  std::string a254(254, 'a');
  Typist t;
  t.keys = K(a254 + "bcdef") + std::vector<int32_t>{TAB, BACKSPACE} + K("z") +
           std::vector<int32_t>{TAB} + K("q");
  input_run(t, 1);
  std::string expected = a254 + "z";
  EXPECT_EQ(text_of(name_), expected);
  // 2 + 255 characters fill rows 1 to 3 and 17 columns of row 4.
  std::string screen = row_text(page0(), 1) + row_text(page0(), 2) + row_text(page0(), 3) +
                       row_text(page0(), 4);
  EXPECT_EQ(screen, "? " + expected);
  // The cursor is on row 5, the row after the line's last row, once the input ends.
  EXPECT_EQ(page0()->cursor_row, 5);
}

// Key 7 is added neither to the line nor to the row text, which reads only "ab".
TEST_F(InputFields, BellIsPrintedButNotTyped) {
  variable_set(1, name_, INPUT_STRING);
  input_type({'a', 7, 'b'}, 1);
  EXPECT_EQ(text_of(name_), "ab");
  EXPECT_EQ(row_text(page0(), 1), "ab");
}

// With two variables the second comma is refused, so "3" goes on in the second field: b becomes 23
// and the row shows "1,23".
TEST_F(InputFields, TooManyFieldsAreRefusedAtTheComma) {
  int16_t a = 0, b = 0;
  variable_set(1, &a, INPUT_INTEGER);
  variable_set(2, &b, INPUT_INTEGER);
  input_type(K("1,2,3"), 2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 23);
  EXPECT_EQ(row_text(page0(), 1), "1,23");
}

// input_fields_split reports which field the end of the line is in, counted from 1, and that
// field's 0-based start and length, both without quotes. In "\"a,b\"" the field starts at 1 with
// length 3. It sets refused when the line has more fields than count or a character follows a
// closing quote. In line mode the whole line is one field.
TEST(InputSplit, FieldsAndQuoteStatesCellByCell) {
  struct Case {
    const char* line;
    int32_t count;
    bool line_mode;
    FieldSplit expected;
  } cases[] = {
      {"", 1, false, {false, 1, 0, 0}},
      {"abc", 1, false, {false, 1, 0, 3}},
      {"a,bc", 2, false, {false, 2, 2, 2}},
      {"a,bc", 1, false, {true, 2, 0, 0}},
      {"a,bc", 1, true, {false, 1, 0, 4}},
      {"\"a,b\"", 1, false, {false, 1, 1, 3}},
      {"\"a,b\",", 2, false, {false, 2, 6, 0}},
      {"\"a\"b", 1, false, {true, 1, 0, 0}},
      {"\"\"", 1, false, {false, 1, 1, 0}},
      {"x\"y", 1, false, {false, 1, 0, 3}},
      {"1,\"2", 2, false, {false, 2, 3, 1}},
      {",,,", 4, false, {false, 4, 3, 0}},
  };
  for (const Case& c : cases) {
    auto* line = reinterpret_cast<const uint8_t*>(c.line);
    FieldSplit got = input_fields_split(line, int32_t(std::strlen(c.line)), c.count, c.line_mode);
    EXPECT_EQ(got.refused, c.expected.refused) << c.line;
    // For a refused line only refused is compared.
    if (got.refused) continue;
    EXPECT_EQ(got.field, c.expected.field) << c.line;
    EXPECT_EQ(got.start, c.expected.start) << c.line;
    EXPECT_EQ(got.length, c.expected.length) << c.line;
  }
}

}  // namespace
