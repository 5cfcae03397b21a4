// Number-to-text formatting core: writes a number's BASIC text form into a caller's buffer
// and returns the number of characters written. No terminator is written and no string is
// created; the text_from_* conversions wrap these around new temporary strings.
#pragma once

#include <cstdint>

// Lengths of the result strings: the longest integer texts, and room for any SINGLE or
// DOUBLE text (a terminator after the text goes into the string's slack).
constexpr int32_t TEXT_INT8_MAX = 4;     // "-128"
constexpr int32_t TEXT_INT16_MAX = 6;    // "-32768"
constexpr int32_t TEXT_INT32_MAX = 11;   // "-2147483648"
constexpr int32_t TEXT_INT64_MAX = 20;   // "-9223372036854775808"
constexpr int32_t TEXT_UINT8_MAX = 4;    // " 255"
constexpr int32_t TEXT_UINT16_MAX = 6;   // " 65535"
constexpr int32_t TEXT_UINT32_MAX = 11;  // " 4294967295"
constexpr int32_t TEXT_UINT64_MAX = 21;  // " 18446744073709551615"
constexpr int32_t TEXT_SINGLE_MAX = 16;  // " 1.234567E+38" is 13; room to spare
constexpr int32_t TEXT_DOUBLE_MAX = 32;  // "-1.234567890123456D-308" is 23

// Integers: a sign position (space or "-") for signed values, one space before unsigned
// ones, then the decimal digits. Narrower widths widen to these without changing the text.
int32_t text_format_int64(int64_t value, char* out);
int32_t text_format_uint64(uint64_t value, char* out);

// SINGLE: at most 7 significant digits, trailing zeros dropped, plain notation while the
// exponent e is at most 6 and e - digits >= -8, else "E" notation; no "0" before the
// point of a value below 1; zero of either sign is " 0". Needs TEXT_SINGLE_MAX bytes.
int32_t text_format_single(float value, char* out);

// DOUBLE: as SINGLE with 16 digits (a 16th digit of 9 rounds the value to 15 digits),
// plain while e <= 15 and e - digits >= -17, else "D" notation. Needs TEXT_DOUBLE_MAX bytes.
int32_t text_format_double(double value, char* out);

// Extended values are rounded to the nearest DOUBLE and shown as one.
int32_t text_format_extended(long double value, char* out);

// GW-BASIC's SINGLE and DOUBLE texts: the layouts above, with the digits GW-BASIC works out
// (see number_text_gw.cpp), which differ from correct rounding in the last digit for about
// one value in six. Need TEXT_SINGLE_MAX and TEXT_DOUBLE_MAX bytes.
int32_t text_format_single_gw(float value, char* out);
int32_t text_format_double_gw(double value, char* out);

// How one floating type is shown.
struct FloatForm {
  int32_t digits;        // significant digits: 7 or 16
  char letter;           // exponent letter: 'E' or 'D'
  int32_t plain_max_e;   // plain notation needs e <= this ...
  int32_t plain_min_gap; // ... and e - count >= this
  bool round_last_nine;  // a last digit of 9 rounds the value to one digit less
};

constexpr FloatForm SINGLE_FORM = {7, 'E', 6, -8, false};
constexpr FloatForm DOUBLE_FORM = {16, 'D', 15, -17, true};

// Lays out the value d1.d2...dcount x 10^exponent (`count` >= 1 significant digits, the last
// not 0) after a sign position, in plain or E/D notation as `form` decides.
int32_t float_text_layout(bool negative, const char* digits, int32_t count, int32_t exponent,
                          const FloatForm& form, char* out);
