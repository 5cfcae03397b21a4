// Text-to-number conversions: the &H/&O constant parser (kind and value, every length
// limit) and the rounding of floating values to integer arguments.
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings_internal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

// Each row gives a text, the kind parse_radix_chars must return and the RadixValue it must leave.
// The rows cover the length limits: up to 16 hex digits; 22 octal digits only when the first is 0
// or 1; 21 octal digits with any first digit; and 17 hex or 23 octal digits refused even with
// leading zeros. Every refused row expects RadixValue to be 0.
TEST(RadixConstant, KindAndValueOfEveryForm) {
  struct Case {
    const char* text;
    int32_t kind;
    uint64_t value;
  } cases[] = {
      {"&HFFFFFFFFFFFFFFFF", RADIX_HEX, UINT64_MAX},
      {"&H10000000000000000", RADIX_NONE, 0},  // 17 digits
      {"&H00000000000000001", RADIX_NONE, 0},  // 17 digits, even with leading zeros
      {"&O1777777777777777777777", RADIX_OCTAL, UINT64_MAX},
      {"&O2000000000000000000000", RADIX_NONE, 0},  // 22 digits starting with 2
      {"&O0777777777777777777777", RADIX_OCTAL, 0x7FFFFFFFFFFFFFFF},
      {"&O17777777777777777777777", RADIX_NONE, 0},  // 23 digits
      {"&O777777777777777777777", RADIX_OCTAL, 0x7FFFFFFFFFFFFFFF},  // 21 digits, any first
      {"&h1f", RADIX_HEX, 31},
      {"&HaBcD", RADIX_HEX, 0xABCD},
      {"&o17", RADIX_OCTAL, 15},
      {"&O8", RADIX_NONE, 0},
      {"&B101", RADIX_NONE, 0},
      {"&H1G", RADIX_NONE, 0},
      {"&H 1", RADIX_NONE, 0},
      {"&H-1", RADIX_NONE, 0},
      {"&", RADIX_HEX, 0},
      {"", RADIX_HEX, 0},
      {"&H", RADIX_HEX, 0},
      {"&h", RADIX_HEX, 0},
      {"&O", RADIX_OCTAL, 0},
      {"&o", RADIX_OCTAL, 0},
      {"12", RADIX_NONE, 0},
      {" &H1", RADIX_NONE, 0},
      {"&HFFFF", RADIX_HEX, 0xFFFF},
  };
  for (const Case& c : cases) {
    // Because refused rows also expect 0, the parser must write RadixValue on every path, not only
    // on success.
    RadixValue = 12345;  // a stale value from an earlier call must not survive
    // The length is passed apart from the bytes, so the parser may not rely on a terminator.
    const int32_t kind = parse_radix_chars(c.text, static_cast<int32_t>(std::strlen(c.text)));
    EXPECT_EQ(kind, c.kind) << "text '" << c.text << "'";
    EXPECT_EQ(RadixValue, c.value) << "text '" << c.text << "'";
  }
}

// "&H1FZZ" cut to 4 bytes reads as &H1F, giving 0x1F. Cut to 2 bytes, "&Hxx" is a bare prefix: hex
// with the value 0.
TEST(RadixConstant, ReadsOnlyTheGivenLength) {
  // Characters are bytes without a terminator; whatever follows the length is not the text.
  EXPECT_EQ(parse_radix_chars("&H1FZZ", 4), RADIX_HEX);
  EXPECT_EQ(RadixValue, 0x1Fu);
  EXPECT_EQ(parse_radix_chars("&Hxx", 2), RADIX_HEX);
  EXPECT_EQ(RadixValue, 0u);
}

TEST(RadixConstant, ParsesAStringWithoutConsumingIt) {
  // The string heap must exist before any string is made, and it is discarded at the end so the
  // next test starts fresh.
  strings_memory_init(STRING_HEAP_INITIAL_SIZE);
  const uint32_t mark = string_temporary_mark();
  static const char text[] = "&O17 and more";
  // Only "&O17" becomes the string, so " and more" is never part of the text.
  BasicString* s = string_from_bytes(text, 4);
  EXPECT_EQ(parse_radix_constant(s), RADIX_OCTAL);
  EXPECT_EQ(RadixValue, 15u);
  EXPECT_EQ(s->is_temporary, 1);  // still registered: the statement-end sweep releases it
  EXPECT_EQ(s->length, 4);
  // Exactly one temporary was registered, and parsing did not release it.
  EXPECT_EQ(string_temporary_mark(), mark + 1);
  string_release_temporaries(mark, 0);
  strings_memory_discard();
}

// Ties round to the even neighbour. Any value whose rounded result lies outside int64_t gives
// INT64_MIN, and so do infinity and NaN. For example, 2^63 - 0.5 rounds up to 2^63 and so is out
// of range. The rows whose low 32 bits are small show that the full 64-bit result is kept.
TEST(IntegerFromFloat, RoundsToNearestEvenAndFlagsOutOfRange) {
  struct Case {
    const char* name;
    long double value;
    int64_t result;
  } cases[] = {
      {"2.5", 2.5L, 2},
      {"3.5", 3.5L, 4},
      {"-2.5", -2.5L, -2},
      {"-3.5", -3.5L, -4},
      {"2.4999", 2.4999L, 2},
      {"2.5 as SINGLE", static_cast<long double>(2.5f), 2},
      {"4294967298 (2 in the low 32 bits)", 4294967298.0L, 4294967298},
      {"SINGLE nearest 4294967298 is 2^32", static_cast<long double>(4294967298.0f), 4294967296},
      {"3E+9 (negative in the low 32 bits)", 3E+9L, 3000000000},
      {"1E+20 (0 in the low 32 bits)", 1E+20L, INT64_MIN},
      {"-1E+20", -1E+20L, INT64_MIN},
      {"2^63 - 1", 0x1p63L - 1, INT64_MAX},
      {"2^63 - 0.5 rounds to 2^63", 0x1p63L - 0.5L, INT64_MIN},
      {"2^63 - 1.5 rounds to 2^63 - 2", 0x1p63L - 1.5L, INT64_MAX - 1},
      {"2^63", 0x1p63L, INT64_MIN},
      {"-2^63", -0x1p63L, INT64_MIN},
      {"-2^63 + 0.5 rounds to -2^63", -0x1p63L + 0.5L, INT64_MIN},
      {"-2^63 + 1.5 rounds to -2^63 + 2", -0x1p63L + 1.5L, INT64_MIN + 2},
      {"infinity", std::numeric_limits<long double>::infinity(), INT64_MIN},
      {"-infinity", -std::numeric_limits<long double>::infinity(), INT64_MIN},
      {"NaN", std::numeric_limits<long double>::quiet_NaN(), INT64_MIN},
      {"-0", -0.0L, 0},
  };
  // The row's name is printed with any failure, because several values print alike.
  for (const Case& c : cases) EXPECT_EQ(integer_from_float(c.value), c.result) << c.name;
}
