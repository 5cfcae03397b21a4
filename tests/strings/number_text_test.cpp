// BASIC text form of numbers: the worked results of every type, the 16th-digit-9 rule of
// DOUBLE, and property tests over random bit patterns and over the 16-digit whole numbers
// that check value, digit count and the choice between plain and E/D notation against the
// rule worked out with the platform's own rounding.
#include "runtime/strings/number_text_internal.h"
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

// Sanitizers slow formatting down about tenfold; the property tests scale down with them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NUMBER_TEXT_RANDOM_VALUES 100000
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// The `__has_feature` branch covers compilers that report sanitizers through that macro instead of
// the `__SANITIZE_*` macros.
#define NUMBER_TEXT_RANDOM_VALUES 100000
#endif
#endif
#ifndef NUMBER_TEXT_RANDOM_VALUES
// Without a sanitizer each random property loop checks a million values; the follow-up loops check
// a fifth of that.
#define NUMBER_TEXT_RANDOM_VALUES 1000000
#endif

namespace {

// Formats into a stack buffer of the largest SINGLE text and builds the string from exactly the
// returned count, so no terminator is needed. The count is checked against the buffer size first.
std::string single_text(float value) {
  char out[TEXT_SINGLE_MAX];
  const int32_t n = text_format_single(value, out);
  EXPECT_LE(n, TEXT_SINGLE_MAX);
  return std::string(out, static_cast<size_t>(n));
}

// The DOUBLE counterpart of single_text, with the same bound check on the returned length.
std::string double_text(double value) {
  char out[TEXT_DOUBLE_MAX];
  const int32_t n = text_format_double(value, out);
  EXPECT_LE(n, TEXT_DOUBLE_MAX);
  return std::string(out, static_cast<size_t>(n));
}

// Uses the DOUBLE buffer size because an extended value is shown as its nearest DOUBLE (see
// ExtendedIsShownAsNearestDouble). The length is not checked here.
std::string extended_text(long double value) {
  char out[TEXT_DOUBLE_MAX];
  const int32_t n = text_format_extended(value, out);
  return std::string(out, static_cast<size_t>(n));
}

// TEXT_INT64_MAX is the longest integer text. INT64_MIN needs all 20 characters: the minus sign
// and 19 digits.
std::string int_text(int64_t value) {
  char out[TEXT_INT64_MAX];
  return std::string(out, static_cast<size_t>(text_format_int64(value, out)));
}

// The longest unsigned text is UINT64_MAX: a sign-position space plus 20 digits, 21 characters.
std::string uint_text(uint64_t value) {
  char out[TEXT_UINT64_MAX];
  return std::string(out, static_cast<size_t>(text_format_uint64(value, out)));
}

}  // namespace

// A non-negative value fills the sign position with a space, and no width padding follows.
TEST(NumberText, IntegersHaveSignPositionAndNoPadding) {
  struct Case {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {5, " 5"},
      {-5, "-5"},
      {-128, "-128"},
      {-32768, "-32768"},
      {INT32_MIN, "-2147483648"},
      {INT64_MAX, " 9223372036854775807"},
      {INT64_MIN, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(int_text(c.value), c.text) << "value " << c.value;
  // The longest value fills the buffer exactly, so the buffer size is tight.
  EXPECT_EQ(int_text(INT64_MIN).size(), static_cast<size_t>(TEXT_INT64_MAX));
}

TEST(NumberText, UnsignedValuesAlwaysStartWithSpace) {
  struct Case {
    uint64_t value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {255, " 255"},
      {UINT32_MAX, " 4294967295"},
      {UINT64_MAX, " 18446744073709551615"},
  };
  for (const Case& c : cases) EXPECT_EQ(uint_text(c.value), c.text) << "value " << c.value;
  // " 18446744073709551615" is 21 characters, equal to TEXT_UINT64_MAX.
  EXPECT_EQ(uint_text(UINT64_MAX).size(), static_cast<size_t>(TEXT_UINT64_MAX));
}

// SINGLE keeps 7 significant digits. The text is plain when the exponent is at most 6 and the
// exponent minus the digit count is at least -8. For 1E-7: exponent -7, 1 digit, -8, so plain
// ".0000001". For 1.5E-7: -7 - 2 = -9, so " 1.5E-07". 9999999.5 rounds to 1.000000E+07; exponent 7
// forces E form. Zero of either sign is " 0".
TEST(NumberText, SingleWorkedResults) {
  struct Case {
    const char* name;
    float value;
    const char* text;
  } cases[] = {
      {"5", 5.0f, " 5"},
      {"-2.5", -2.5f, "-2.5"},
      {"0.1", 0.1f, " .1"},
      {"-0.25", -0.25f, "-.25"},
      {"100", 100.0f, " 100"},
      {"1234567", 1234567.0f, " 1234567"},
      {"12345678", 12345678.0f, " 1.234568E+07"},
      {"1/3", 1.0f / 3.0f, " .3333333"},
      {"2/3", 2.0f / 3.0f, " .6666667"},
      {"0.001", 0.001f, " .001"},
      {"1E-7", 1E-7f, " .0000001"},
      {"1E-8", 1E-8f, " 1E-08"},
      {"1.5E-7", 1.5E-7f, " 1.5E-07"},
      {"1E+20", 1E+20f, " 1E+20"},
      {"largest", FLT_MAX, " 3.402823E+38"},
      {"-largest", -FLT_MAX, "-3.402823E+38"},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {"0", 0.0f, " 0"},
      {"-0", -0.0f, " 0"},
      {"9999999.5 rounds up to 8 digits", 9999999.5f, " 1E+07"},
      {"-1E-7", -1E-7f, "-.0000001"},
      {"1234.5", 1234.5f, " 1234.5"},
      {"1000000", 1E+6f, " 1000000"},
      {"10000000", 1E+7f, " 1E+07"},
  };
  for (const Case& c : cases) EXPECT_EQ(single_text(c.value), c.text) << "SINGLE " << c.name;
}

// DOUBLE keeps 16 digits, or 15 when the 16th would be 9. 4.35*100 is 434.99999999999994: at 16
// digits 4.349999999999999, so 15 digits give 435. The text is plain when the exponent is at most
// 15 and the exponent minus the count is at least -17. 1E-16 gives -17, so plain. 1E-17 gives -18,
// so D form.
TEST(NumberText, DoubleWorkedResults) {
  volatile double hundred = 100.0;  // keeps 4.35 * 100 a run-time product
  struct Case {
    const char* name;
    double value;
    const char* text;
  } cases[] = {
      {"5", 5.0, " 5"},
      {"0.1 + 0.2", 0.1 + 0.2, " .3"},
      {"4.35 * 100", 4.35 * hundred, " 435"},
      {"-4.35 * 100", -4.35 * hundred, "-435"},
      {"1/3", 1.0 / 3.0, " .3333333333333333"},
      {"1E+15", 1E+15, " 1000000000000000"},
      {"1E+16", 1E+16, " 1D+16"},
      {"1E+20", 1E+20, " 1D+20"},
      {"1E+23", 1E+23, " 1D+23"},
      {"1E-17", 1E-17, " 1D-17"},
      {"1E-16", 1E-16, " .0000000000000001"},
      {"1E+100", 1E+100, " 1D+100"},
      {"1E-100", 1E-100, " 1D-100"},
      {"largest", DBL_MAX, " 1.797693134862316D+308"},
      {"smallest subnormal", std::numeric_limits<double>::denorm_min(), " 4.940656458412465D-324"},
      {"0.09999999999999999", 0.09999999999999999, " .1"},
      {"16th digit 9, carry stays inside", 1.234567890123459, " 1.23456789012346"},
      {"0", 0.0, " 0"},
      {"-0", -0.0, " 0"},
      {"-2.5", -2.5, "-2.5"},
      {"1.5E-7", 1.5E-7, " .00000015"},
      {"12345678", 12345678.0, " 12345678"},
      {"16 digits ending in 9 keep their units", 1000000000000009.0, " 1000000000000009"},
      {"-1009212156535169", -1009212156535169.0, "-1009212156535169"},
      {"8999999999999999", 8999999999999999.0, " 8999999999999999"},
      {"1000000000000008.875: units rounded, not tens", 1000000000000008.875, " 1000000000000009"},
      {"999999999999999.875 carries into 16 digits", 999999999999999.875, " 1000000000000000"},
      {"15 whole digits and a 9 after the point", 100000000000009.9, " 100000000000010"},
  };
  for (const Case& c : cases) EXPECT_EQ(double_text(c.value), c.text) << "DOUBLE " << c.name;
}

// The extended value is converted to the nearest DOUBLE first, so 1/3 shows the DOUBLE's 16 threes
// and 4.35*100 falls under the same nine rule.
TEST(NumberText, ExtendedIsShownAsNearestDouble) {
  EXPECT_EQ(extended_text(1.0L / 3.0L), " .3333333333333333");
  EXPECT_EQ(extended_text(4.35L * 100.0L), " 435");
  EXPECT_EQ(extended_text(1E+23L), " 1D+23");
  EXPECT_EQ(extended_text(-0.0L), " 0");
  EXPECT_EQ(extended_text(1000000000000009.0L), " 1000000000000009");
  EXPECT_EQ(extended_text(-8999999999999999.0L), "-8999999999999999");
}

// Only the returned lengths are checked for infinities and NaNs, so that neither formatter writes
// past its buffer. The text itself is not checked.
TEST(NumberText, NonFiniteValuesStayWithinTheirBuffers) {
  const double values[] = {HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")};
  for (double v : values) {
    char out[TEXT_DOUBLE_MAX];
    EXPECT_LE(text_format_double(v, out), TEXT_DOUBLE_MAX);
    EXPECT_LE(text_format_single(static_cast<float>(v), out), TEXT_SINGLE_MAX);
  }
}

// Every conversion makes a temporary of its fixed length, formats into it and keeps the text.
class NumberTextStrings : public ::testing::Test {
 protected:
  // Each test starts from a freshly initialised string heap and discards it afterwards.
  // EachConversionGivesATemporaryOfItsLength relies on this when it expects 0 bytes used at the
  // end.
  void SetUp() override { strings_memory_init(STRING_HEAP_INITIAL_SIZE); }
  void TearDown() override { strings_memory_discard(); }
};

// Each conversion allocates its type's fixed created length, even when the text is shorter.
// text_from_int32(5) gives " 5" (length 2) in an 11-byte string. The test checks this through the
// heap's used size.
TEST_F(NumberTextStrings, EachConversionGivesATemporaryOfItsLength) {
  struct Case {
    const char* name;
    std::function<BasicString*()> convert;
    uint32_t created;  // length the string is created with
    const char* text;
  } cases[] = {
      {"int8", [] { return text_from_int8(-128); }, 4, "-128"},
      {"int16", [] { return text_from_int16(-32768); }, 6, "-32768"},
      {"int32", [] { return text_from_int32(5); }, 11, " 5"},
      {"int64", [] { return text_from_int64(INT64_MIN); }, 20, "-9223372036854775808"},
      {"uint8", [] { return text_from_uint8(255); }, 4, " 255"},
      {"uint8 keeps the low 8 bits", [] { return text_from_uint8(uint8_t(0x1FF)); }, 4, " 255"},
      {"uint16", [] { return text_from_uint16(65535); }, 6, " 65535"},
      {"uint32", [] { return text_from_uint32(UINT32_MAX); }, 11, " 4294967295"},
      {"uint64", [] { return text_from_uint64(UINT64_MAX); }, 21, " 18446744073709551615"},
      {"single", [] { return text_from_single(12345678.0f); }, 16, " 1.234568E+07"},
      {"double", [] { return text_from_double(-DBL_MAX); }, 32, "-1.797693134862316D+308"},
      {"extended", [] { return text_from_extended(1E+23L); }, 32, " 1D+23"},
  };
  // Records the temporary mark before any conversion, so one release afterwards drops every string
  // made here.
  const uint32_t mark = string_temporary_mark();
  for (const Case& c : cases) {
    BasicString* s = c.convert();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(s->chars), size_t(s->length)), c.text)
        << c.name;
    // The terminator lies at chars[length], inside the created room.
    EXPECT_EQ(s->chars[s->length], 0) << c.name << ": terminator after the text";
    EXPECT_EQ(s->is_temporary, 1) << c.name;
    // The heap must end right after this string: its offset, plus its created length, plus
    // STRING_SLACK.
    EXPECT_EQ(StringHeap.used, size_t(s->chars - StringHeap.start) + c.created + STRING_SLACK)
        << c.name << ": created length";
  }
  // Releasing back to the mark must restore the mark and leave the heap empty.
  string_release_temporaries(mark, 0);
  EXPECT_EQ(string_temporary_mark(), mark);
  EXPECT_EQ(StringHeap.used, 0u);
}

// ---- Property test over random values --------------------------------------------------

namespace {

// What a BASIC number text says, read back independently of the formatter.
struct TextShape {
  std::string fault;  // empty when the text is well formed
  // Set when the sign position holds '-'.
  bool negative = false;
  // Set when the exponent letter appears anywhere in the text.
  bool scientific = false;
  int exponent = 0;    // decimal exponent of the first significant digit
  int count = 0;       // significant digits
  double value = 0.0;  // the text read by the C library
};

bool digit(char c) { return c >= '0' && c <= '9'; }

// Parses a formatter's text on its own rules and records the first fault found. For " 1.5E-07":
// mantissa "1.5", exponent -7, count 2. For " .00000015": fraction "00000015", the first nonzero
// digit at index 6, so exponent -7, count 2.
TextShape shape_of(const std::string& text, char letter) {
  TextShape shape;
  // A valid text needs a sign position (space or '-') followed by at least one character.
  if (text.size() < 2 || (text[0] != ' ' && text[0] != '-')) {
    shape.fault = "no sign position";
    return shape;
  }
  shape.negative = text[0] == '-';
  std::string c_text = text;
  const size_t at = text.find(letter);
  shape.scientific = at != std::string::npos;
  if (shape.scientific) {
    // strtod does not read 'D' as an exponent, so a copy with 'E' in its place is parsed.
    c_text[at] = 'E';
    const std::string mantissa = text.substr(1, at - 1);
    const std::string exponent = text.substr(at + 2);
    if (!digit(mantissa[0]) || mantissa[0] == '0') shape.fault = "mantissa starts badly";
    // The mantissa is one digit alone, or a digit, a point and more digits; "1." is rejected.
    if (mantissa.size() == 2 || (mantissa.size() > 2 && mantissa[1] != '.'))
      shape.fault = "mantissa point";
    if (mantissa.size() > 2 && mantissa.back() == '0') shape.fault = "trailing zero";
    if (at + 2 > text.size() || (text[at + 1] != '+' && text[at + 1] != '-'))
      shape.fault = "exponent sign";
    for (char ch : exponent)
      if (!digit(ch)) shape.fault = "exponent digits";
    shape.exponent = std::atoi(exponent.c_str()) * (text[at + 1] == '-' ? -1 : 1);
    // The exponent has 2 digits below 100 and 3 from 100 up, as in E+07 and D+308.
    const size_t width = std::abs(shape.exponent) >= 100 ? 3 : 2;
    if (exponent.size() != width) shape.fault = "exponent width";
    // The count is the mantissa's characters minus its point; a lone digit counts 1.
    shape.count = static_cast<int>(mantissa.size() > 1 ? mantissa.size() - 1 : 1);
  } else {
    const std::string body = text.substr(1);
    const size_t point = body.find('.');
    const std::string whole = body.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    for (char ch : whole + fraction)
      if (!digit(ch)) shape.fault = "stray character";
    // A point must be followed by at least one digit, and the last one must not be 0.
    if (point != std::string::npos && (fraction.empty() || fraction.back() == '0'))
      shape.fault = "trailing zero after point";
    // Only the bare text " 0" may start with a zero, so one half is " .5", not " 0.5".
    if (!whole.empty() && whole[0] == '0' && body != "0") shape.fault = "leading zero";
    std::string significant = whole + fraction;
    const size_t first = significant.find_first_not_of('0');
    // An all-zero body means the value zero, with no significant digits.
    if (first == std::string::npos) {
      shape.count = 0;
    } else {
      // With whole digits the exponent is their count minus 1 ("435" gives 2). Without them it is
      // minus the fraction's leading zeros minus 1 (".001" gives -3).
      shape.exponent = whole.empty() ? -static_cast<int>(first) - 1
                                     : static_cast<int>(whole.size()) - 1;
      significant = significant.substr(first);
      // Trailing zeros are not significant: " 1000000" counts 1 digit with exponent 6.
      significant.erase(significant.find_last_not_of('0') + 1);
      shape.count = static_cast<int>(significant.size());
    }
  }
  shape.value = std::strtod(c_text.c_str(), nullptr);
  return shape;
}

// The value a text must have, worked out the long way with the platform's formatting: x at
// `digits` significant digits (one less when `nine_rule` and the last one would be a 9)
// gives the digit count and the exponent; in plain notation the text is then x itself
// formatted with max(0, count - e - 1) decimals, which may hold more digits than the count.
double value_oracle(double x, int digits, bool nine_rule, int plain_max_e, int plain_min_gap) {
  char text[48];
  std::snprintf(text, sizeof text, "% .*E", digits - 1, x);
  // "% .*E" puts the sign position at index 0, the first digit at 1 and the point at 2. So index
  // digits+1 holds the last printed significant digit. For 0.09999999999999999, 16 digits end in
  // 9, so reprinting with 15 digits gives 1.00000000000000E-01.
  if (nine_rule && text[digits + 1] == '9') std::snprintf(text, sizeof text, "% .*E", digits - 2, x);
  const char* letter = std::strchr(text, 'E');
  const char* fraction = text + 3;
  // Joins the first digit and the fraction digits up to the 'E'.
  std::string significant = text[1] + std::string(fraction, letter);
  significant.erase(significant.find_last_not_of('0') + 1);
  const int count = static_cast<int>(significant.size());
  const int exponent = std::atoi(letter + 1);
  // Only x equal to zero prints all zeros. After trimming, no digits remain, and zero is expected.
  if (count == 0) return 0.0;
  if (exponent <= plain_max_e && exponent - count >= plain_min_gap) {
    char plain[64];
    // The decimals are exactly the fraction digits the count needs: count 2 at exponent -7 gives
    // 8, so .00000015. A whole number gets 0 decimals, so 1000000000000009 keeps its units digit,
    // although the nine rule cut its count to 15.
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, count - exponent - 1), x);
    return std::strtod(plain, nullptr);
  }
  // In scientific form the value is that of the rounded digits themselves.
  return std::strtod(text, nullptr);
}

// Checks one text against the value, the digit limit and the plain/scientific boundary.
::testing::AssertionResult text_fits(const std::string& text, double x, double expected,
                                     char letter, int max_digits, int plain_max_e,
                                     int plain_min_gap) {
  const TextShape s = shape_of(text, letter);
  auto fail = [&](const char* why) {
    char exact[64];
    // Prints x with 17 digits and in hex so a failing bit pattern can be identified.
    std::snprintf(exact, sizeof exact, "%.17g (%a)", x, x);
    return ::testing::AssertionFailure() << why << ": '" << text << "' for " << exact;
  };
  if (!s.fault.empty()) return fail(s.fault.c_str());
  // A zero of either sign must print exactly " 0".
  if (expected == 0.0) return text == " 0" ? ::testing::AssertionSuccess() : fail("zero");
  if (s.negative != (x < 0)) return fail("sign");
  // The read-back value must equal the oracle's exactly, not just approximately.
  if (s.value != expected) return fail("value differs from the platform's rounding");
  if (s.count > max_digits) return fail("too many digits");
  // The expected notation follows from the text's own exponent and count. The text must use the
  // letter exactly when plain form does not apply.
  const bool plain = s.exponent <= plain_max_e && s.exponent - s.count >= plain_min_gap;
  if (plain == s.scientific) return fail("wrong notation");
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult single_fits(float x) {
  // Widening a float to double is exact, so snprintf rounds the SINGLE's exact value.
  const double wide = static_cast<double>(x);
  return text_fits(single_text(x), wide, value_oracle(wide, 7, false, 6, -8), 'E', 7, 6, -8);
}

::testing::AssertionResult double_fits(double x) {
  return text_fits(double_text(x), x, value_oracle(x, 16, true, 15, -17), 'D', 16, 15, -17);
}

// A value with 1 to `digits` random significant digits near 10^-24 .. 10^24, where the
// trailing-zero count decides the notation.
std::string short_decimal(std::mt19937_64& random, int digits) {
  // The mantissa has n digits, with n between 1 and `digits`; its first digit is never 0. For n=3
  // and exponent -9 the text could be "125e-9". With 17 digits it stays below 10^17, within
  // uint64_t.
  const int n = 1 + static_cast<int>(random() % static_cast<uint64_t>(digits));
  uint64_t mantissa = 1 + random() % 9;
  for (int i = 1; i < n; ++i) mantissa = mantissa * 10 + random() % 10;
  const int exponent = static_cast<int>(random() % 49) - 24;
  return std::to_string(mantissa) + "e" + std::to_string(exponent);
}

}  // namespace

TEST(NumberTextProperty, RandomSinglesRoundToSevenDigitsInTheRightNotation) {
  std::mt19937_64 random(20240613);
  int checked = 0;
  while (checked < NUMBER_TEXT_RANDOM_VALUES) {
    // Random bit patterns reach every exponent, subnormals included. Infinities and NaNs are
    // skipped without counting, so exactly the configured number is checked.
    const float x = std::bit_cast<float>(static_cast<uint32_t>(random()));
    if (!std::isfinite(x)) continue;
    ASSERT_TRUE(single_fits(x));
    ++checked;
  }
  for (int i = 0; i < NUMBER_TEXT_RANDOM_VALUES / 5; ++i) {
    // Short decimals exercise the plain/E boundary, which random bit patterns seldom hit exactly.
    // The sign is chosen by the next random bit.
    const float x = std::strtof(short_decimal(random, 8).c_str(), nullptr);
    ASSERT_TRUE(single_fits(random() & 1 ? x : -x));
  }
}

TEST(NumberTextProperty, RandomDoublesRoundToSixteenDigitsInTheRightNotation) {
  std::mt19937_64 random(20240614);
  int checked = 0;
  while (checked < NUMBER_TEXT_RANDOM_VALUES) {
    const double x = std::bit_cast<double>(random());
    if (!std::isfinite(x)) continue;
    ASSERT_TRUE(double_fits(x));
    ++checked;
  }
  for (int i = 0; i < NUMBER_TEXT_RANDOM_VALUES / 5; ++i) {
    // Up to 17 digits, one more than DOUBLE shows, so rounding is also exercised.
    const double x = std::strtod(short_decimal(random, 17).c_str(), nullptr);
    ASSERT_TRUE(double_fits(random() & 1 ? x : -x));
  }
}

// From 1E+15 to 1E+16 a 16-digit text is the whole number itself, so its units digit is
// kept even when it is a 9. Below 2^53 every integer is a DOUBLE; above, the nearest one is
// shown. Extended values hold all these integers exactly and are shown as their DOUBLE.
TEST(NumberTextProperty, IntegersFrom1E15To1E16EndingInNineAreShownAsThemselves) {
  std::mt19937_64 random(20240615);
  std::uniform_int_distribution<int64_t> tens(100000000000000, 999999999999999);
  for (int i = 0; i < NUMBER_TEXT_RANDOM_VALUES / 5; ++i) {
    // A tens value from 10^14 to 10^15-1, times 10 plus 9, gives a 16-digit integer ending in 9
    // with a random sign.
    const int64_t k = (tens(random) * 10 + 9) * (random() & 1 ? 1 : -1);
    const double x = static_cast<double>(k);
    char whole[32];
    std::snprintf(whole, sizeof whole, "% .0f", x);  // the DOUBLE's exact whole number
    ASSERT_EQ(double_text(x), whole) << "DOUBLE from " << k;
    // The extended value comes straight from the integer, yet it must match the text of the DOUBLE
    // nearest to it.
    ASSERT_EQ(extended_text(static_cast<long double>(k)), whole) << "extended " << k;
    ASSERT_TRUE(double_fits(x));
  }
}

// Every DOUBLE in [1E+14, 1E+17), whole or not, against the rule worked out the long way.
TEST(NumberTextProperty, RandomDoublesAround16WholeDigitsMatchTheRule) {
  std::mt19937_64 random(20240616);
  std::uniform_real_distribution<double> exponent(14.0, 17.0);
  for (int i = 0; i < NUMBER_TEXT_RANDOM_VALUES / 5; ++i) {
    // The exponent is uniform in [14, 17), so magnitudes spread evenly over each decade around the
    // 15/16 boundary.
    const double x = std::pow(10.0, exponent(random));
    ASSERT_TRUE(double_fits(random() & 1 ? x : -x));
  }
}
