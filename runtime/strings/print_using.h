// PRINT USING's formatter: finds the fields of a format text and writes a number or a
// string in a field's form. Pure functions over caller buffers; the statement that walks the
// format and raises its errors lives with the other compiled statements.
#pragma once

#include <cstdint>

constexpr int32_t USING_NUMBER = 1;
constexpr int32_t USING_STRING = 2;

// One field of a format, as print_using_field_next found it.
struct UsingField {
  int32_t kind = 0;       // USING_NUMBER or USING_STRING
  int32_t start = 0;      // its first byte in the format
  int32_t length = 0;     // its bytes in the format
  // Numbers: the field's characters before the point (a leading sign, `$`, `*`, `#`, `,`),
  // the `#` after it, and the `^` of an exponent (0, 4 or 5).
  int32_t before = 0;
  int32_t after = 0;
  int32_t exponent = 0;
  bool point = false;
  bool comma = false;     // thousands separated by commas
  bool star = false;      // `**`: leading spaces become asterisks
  bool dollar = false;    // `$$` or `**$`: a dollar sign just before the digits
  bool sign_lead = false; // `+` first: the sign always, before the number
  uint8_t sign_trail = 0; // `+` or `-` last: the sign after the number
  // Strings: the characters taken (1 for `!`, n + 2 for `\`, n spaces, `\`), 0 for `&`.
  int32_t width = 0;
};

// The most digit positions a number field may have (`#`, `,`, `**`, one of `$$`, before
// and after the point); a wider field is error 5 where it is used.
constexpr int32_t USING_DIGITS_MAX = 24;
int32_t print_using_digits(const UsingField& field);

// Scans the format from `from`: the literal text before the next field (with `_` taking the
// next character as it is) goes to `literal`, which holds at least length - from bytes, and
// its length to *literal_length. True with the field; false when the format ends first.
bool print_using_field_next(const uint8_t* format, int32_t length, int32_t from, UsingField* field,
                            uint8_t* literal, int32_t* literal_length);

// The bytes print_using_number may write for a field.
int32_t print_using_number_room(const UsingField& field);

// Writes `value` in a number field of at most USING_DIGITS_MAX digits: first rounded to `significant` decimal digits (7 for
// SINGLE, 16 for DOUBLE and the whole types), then to the field's places. A number too wide
// for the field is written whole with "%" before it. Returns the bytes written to `out`,
// which holds print_using_number_room(field) bytes.
int32_t print_using_number(const UsingField& field, double value, int32_t significant, uint8_t* out);

// Writes a string in a string field: its first character, all of it, or its first `width`
// characters padded with spaces. Returns the bytes written; `out` holds `length` bytes, or
// `width` when that is more.
int32_t print_using_string(const UsingField& field, const uint8_t* chars, int32_t length, uint8_t* out);
