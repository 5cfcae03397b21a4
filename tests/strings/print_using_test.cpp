// PRINT USING's formatter: the fields found in a format, and numbers and strings written
// in each kind of field.
#include "runtime/strings/print_using.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Views a C string as the unsigned bytes the formatter takes.
const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// The first field of `format`, which the case must have.
UsingField first_field(const char* format) {
  // The literal buffer has room for the whole format, so even a format that is all literal text
  // fits.
  UsingField field;
  std::vector<uint8_t> literal(std::strlen(format) + 1);
  int32_t literal_length = 0;
  // Scanning starts at offset 0. A format with no field fails the calling case, but the field is
  // still returned.
  EXPECT_TRUE(print_using_field_next(bytes(format), int32_t(std::strlen(format)), 0, &field, literal.data(),
                                     &literal_length))
      << format;
  return field;
}

std::string number_text(const char* format, double value, int32_t significant) {
  const UsingField field = first_field(format);
  // The output is sized by the formatter's own room for this field. The returned count then says
  // how much of it holds text.
  std::vector<uint8_t> out(size_t(print_using_number_room(field)));
  const int32_t n = print_using_number(field, value, significant, out.data());
  return std::string(out.begin(), out.begin() + n);
}

std::string string_text(const char* format, const char* item) {
  const UsingField field = first_field(format);
  // Item length plus field width plus one covers both '&' (the whole item) and a fixed-width
  // field.
  std::vector<uint8_t> out(std::strlen(item) + size_t(field.width) + 1);
  const int32_t n = print_using_string(field, bytes(item), int32_t(std::strlen(item)), out.data());
  return std::string(out.begin(), out.begin() + n);
}

// A format, a value with its type's decimal digits, and the text the field shows.
struct NumberCase {
  const char* format;
  double value;
  // The significant digits of the value's type, applied before rounding to the field's places.
  int32_t significant;
  const char* text;
};

void expect_numbers(const NumberCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(number_text(cases[i].format, cases[i].value, cases[i].significant), cases[i].text)
        << cases[i].format << " with " << cases[i].value;
}

// These digit counts match the text forms: 7 for SINGLE, 16 for DOUBLE.
constexpr int32_t SINGLE = 7;
constexpr int32_t DOUBLE = 16;

// In "#.##" with -0.5 the sign takes the only whole position, so the zero is dropped: "-.50".
// Without a sign field an exponent field keeps one whole position for the sign: "###^^^^" with
// 12345 shows " 12E+03". Five carets give a 3-digit exponent.
TEST(PrintUsingNumber, EachFieldKindWritesTheValueInItsForm) {
  const NumberCase cases[] = {
      // Digits, the point and the zero before it when there is room.
      {"##.##", 0.5, SINGLE, " 0.50"},
      {"#.##", -0.5, SINGLE, "-.50"},
      {".##", 0.5, SINGLE, ".50"},
      {"###", 0, SINGLE, "  0"},
      {"#.#", 0, SINGLE, "0.0"},
      {"##.", 12, SINGLE, "12."},
      {"##", -5, SINGLE, "-5"},
      // Thousands.
      {"#,###.##", 1234.5, SINGLE, "1,234.50"},
      {"##,###", 999, SINGLE, "   999"},
      {"###,###,###", -1234567, DOUBLE, " -1,234,567"},
      // Signs before and after.
      {"+###", 5, SINGLE, "  +5"},
      {"+###", -5, SINGLE, "  -5"},
      {"###+", 5, SINGLE, "  5+"},
      {"###+", -5, SINGLE, "  5-"},
      {"###-", 5, SINGLE, "  5 "},
      {"###-", -5, SINGLE, "  5-"},
      {"+.##", -0.25, SINGLE, "-.25"},
      // Asterisks and dollars.
      {"**##.##", 5, SINGLE, "***5.00"},
      {"**##.##", -5, SINGLE, "**-5.00"},
      {"$$##.##", 5, SINGLE, "  $5.00"},
      {"$$##.##", -5, SINGLE, " -$5.00"},
      {"**$##.##", -5, SINGLE, "**-$5.00"},
      {"**$#,###.##", 1234.5, SINGLE, "**$1,234.50"},
      {"$$#,###.##", 1234.5, SINGLE, " $1,234.50"},
      // Exponents, with the whole position kept for the sign when no sign field is given.
      {"##.##^^^^", 234.56, SINGLE, " 2.35E+02"},
      {"##.##^^^^", -234.56, SINGLE, "-2.35E+02"},
      {"+#.##^^^^", 234.56, SINGLE, "+2.35E+02"},
      {".####^^^^", 888888, SINGLE, ".8889E+06"},
      {"###^^^^", 12345, SINGLE, " 12E+03"},
      {"#.##^^^^", 234.56, SINGLE, "0.23E+03"},
      {"###.##^^^^", 0, SINGLE, "  0.00E+00"},
      {"#.##^^^^-", -1.5, SINGLE, "1.50E+00-"},
      {"##.##^^^^", 0.000123, SINGLE, " 1.23E-04"},
      {"##.##^^^^^", 234.56, SINGLE, " 2.35E+002"},
      {"##.##^^^^^", 1e-100, DOUBLE, " 1.00E-100"},
  };
  expect_numbers(cases, std::size(cases));
}

// Both 2.5 and 1.5 round up, so halves go away from zero. 1234567.891 as SINGLE first becomes
// 1234568 at 7 digits, then gets ".00".
TEST(PrintUsingNumber, RoundsTheValueDecimallyAfterItsTypesDigits) {
  const NumberCase cases[] = {
      // SINGLE 2.675 is 2.67499995 in binary; its seven digits are 2.675000.
      {"##.##", double(2.675f), SINGLE, " 2.68"},
      {"##", 2.5, SINGLE, " 3"},
      {"##", 1.5, SINGLE, " 2"},
      {"#.##", 0.004, SINGLE, "0.00"},
      {"#.##", 0.005, SINGLE, "0.01"},
      {"#.##", 0.996, SINGLE, "1.00"},
      // A SINGLE shows seven digits, a DOUBLE sixteen, before the field's places.
      {"########.##", double(1234567.891f), SINGLE, " 1234568.00"},
      {"########.##", 1234567.891, DOUBLE, " 1234567.89"},
      {"#.##############", 1.0 / 3.0, DOUBLE, "0.33333333333333"},
      {"#.##############", double(1.0f / 3.0f), SINGLE, "0.33333330000000"},
      // Rounding carries into a new power of ten.
      {"##.#^^^^", 9.96, SINGLE, " 1.0E+01"},
  };
  expect_numbers(cases, std::size(cases));
}

// A value that needs more whole positions than the field has is written in full after '%'. In
// "##.##", 999.999 rounds to 1000.00, which needs 4 whole digits where the field has 2.
TEST(PrintUsingNumber, TooWideIsWrittenWholeAfterPercent) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"##", -15, "%-15"},
      {"##.##", 999.999, "%1000.00"},
      {"**#", 1234, "%1234"},
      {"#,###.##", 1234567.891, "%1,234,567.89"},
      {"##,.##", 12345, "%12,345.00"},
      {"$$#", 1234, "%$1234"},
      {"+#", 12, "%+12"},
      {".####^^^^", -888888, "%-.8889E+06"},
      {"##.##", 1e20, "%100000000000000000000.00"},
      {"##.##^^^^", 1e200, "%1.00E+200"},
  };
  for (const Case& c : cases) EXPECT_EQ(number_text(c.format, c.value, DOUBLE), c.text) << c.format << " with " << c.value;
}

// The point is not counted: 12 positions before it and 12 after give 24. Carets are not counted
// either.
TEST(PrintUsingNumber, DigitPositionsCountWhatBasicLimitsToTwentyFour) {
  struct Case {
    const char* format;
    int32_t digits;
  } cases[] = {
      {"########################", 24},
      {"############.############", 24},
      {"#############.############", 25},
      {"+$$#######################", 24},
      {"**$######################", 24},
      {"##########,#############", 24},
      {"#######################^^^^", 23},
      {"########################-", 24},
  };
  for (const Case& c : cases) EXPECT_EQ(print_using_digits(first_field(c.format)), c.digits) << c.format;
}

TEST(PrintUsingNumber, AnOverlongExponentFieldStaysInItsRoom) {
  // Wider than BASIC allows: the statement refuses it, the formatter still stays in bounds.
  const std::string format = std::string(400, '#') + "^^^^";
  EXPECT_EQ(number_text(format.c_str(), -1.5e30, DOUBLE),
            std::string(376, ' ') + "-15" + std::string(21, '0') + "E+08");
}

TEST(PrintUsingString, FirstAllOrAFixedWidth) {
  struct Case {
    const char* format;
    const char* item;
    const char* text;
  } cases[] = {
      {"!", "hello", "h"},
      {"!", "", " "},
      {"&", "hello", "hello"},
      {"&", "", ""},
      {"\\\\", "hello", "he"},
      {"\\  \\", "hello", "hell"},
      {"\\  \\", "x", "x   "},
  };
  for (const Case& c : cases) EXPECT_EQ(string_text(c.format, c.item), c.text) << c.format << " with " << c.item;
}

// An underscore makes the next character literal: "_###" leaves "#" as literal text with the field
// at 2. A lone "+", "x.y" or "a_" holds no field, while "**" or "$$" alone do. In "+###-" the
// field ends before the '-', but in "###-##" the '-' joins the field.
TEST(PrintUsingFormat, FieldsAndTheLiteralTextBeforeThem) {
  struct Case {
    const char* format;
    const char* literal;  // the text before the first field
    int32_t kind;         // 0: no field at all
    int32_t start, length;
  } cases[] = {
      {"Total: ###.## units", "Total: ", USING_NUMBER, 7, 6},
      {"$###.##", "$", USING_NUMBER, 1, 6},
      {"_###", "#", USING_NUMBER, 2, 2},
      {"__!", "_", USING_STRING, 2, 1},
      {"a_", "a_", 0, 0, 0},
      {"\\ x\\ &", "\\ x\\ ", USING_STRING, 5, 1},
      {"-##", "-", USING_NUMBER, 1, 2},
      {"+", "+", 0, 0, 0},
      {"+ ##", "+ ", USING_NUMBER, 2, 2},
      {"**", "", USING_NUMBER, 0, 2},
      {"*$#", "*$", USING_NUMBER, 2, 1},
      {"$$", "", USING_NUMBER, 0, 2},
      {"x.y", "x.y", 0, 0, 0},
      {",##", ",", USING_NUMBER, 1, 2},
      {"##^^^", "", USING_NUMBER, 0, 2},
      {"###-##", "", USING_NUMBER, 0, 4},
      {"+###-", "", USING_NUMBER, 0, 4},
      {"no fields", "no fields", 0, 0, 0},
  };
  for (const Case& c : cases) {
    UsingField field;
    std::vector<uint8_t> literal(std::strlen(c.format) + 1);
    int32_t literal_length = -1;
    const bool found = print_using_field_next(bytes(c.format), int32_t(std::strlen(c.format)), 0, &field,
                                              literal.data(), &literal_length);
    EXPECT_EQ(found, c.kind != 0) << c.format;
    EXPECT_EQ(std::string(literal.begin(), literal.begin() + literal_length), c.literal) << c.format;
    // Field positions are checked only when a field was found.
    if (!found || c.kind == 0) continue;
    EXPECT_EQ(field.kind, c.kind) << c.format;
    EXPECT_EQ(field.start, c.start) << c.format;
    EXPECT_EQ(field.length, c.length) << c.format;
  }
}

TEST(PrintUsingFormat, ScanningGoesOnFromAnyPlace) {
  const char* format = "A ## B \\ \\ C";
  const int32_t length = int32_t(std::strlen(format));
  uint8_t literal[16];
  int32_t literal_length = 0;
  UsingField field;
  ASSERT_TRUE(print_using_field_next(bytes(format), length, 4, &field, literal, &literal_length));
  EXPECT_EQ(std::string(literal, literal + literal_length), " B ");
  EXPECT_EQ(field.kind, USING_STRING);
  EXPECT_EQ(field.width, 3);
  // Resuming at the field's end finds no field, yet it still returns the trailing literal " C".
  EXPECT_FALSE(print_using_field_next(bytes(format), length, field.start + field.length, &field, literal,
                                      &literal_length));
  EXPECT_EQ(std::string(literal, literal + literal_length), " C");
}

}  // namespace
