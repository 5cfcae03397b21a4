// Conversions between numbers and text: BASIC's text form of every numeric type (STR$),
// the &H/&O constant parser that INPUT applies to numeric fields, and the rounding of a
// floating value to the integer an argument needs. Program thread only.
#pragma once

#include <cstdint>

struct BasicString;

// Each returns a new temporary string holding the value's text: a sign position (space or
// "-") before signed values, one space before unsigned ones; SINGLE with at most 7
// significant digits and "E" notation, DOUBLE and extended with at most 16 and "D". The
// caller consumes the temporary or leaves it to the statement-end sweep. None looks at or
// raises an error.
BasicString* text_from_int8(int8_t value);
BasicString* text_from_int16(int16_t value);
BasicString* text_from_int32(int32_t value);
BasicString* text_from_int64(int64_t value);
BasicString* text_from_uint8(uint8_t value);
BasicString* text_from_uint16(uint16_t value);
BasicString* text_from_uint32(uint32_t value);
BasicString* text_from_uint64(uint64_t value);
BasicString* text_from_single(float value);
BasicString* text_from_double(double value);
BasicString* text_from_extended(long double value);

// The same texts of SINGLE and DOUBLE values as GW-BASIC shows them: its digits differ from
// the correctly rounded ones in the last place for about one value in six, and a DOUBLE just
// below a power of ten can show a tenth of its value (see number_text_gw.cpp).
BasicString* text_from_single_gw(float value);
BasicString* text_from_double_gw(double value);

// PRINT's text of a number: the STR$ text above followed by one space.
BasicString* text_for_print_int16(int16_t value);
BasicString* text_for_print_int32(int32_t value);
BasicString* text_for_print_single(float value);
BasicString* text_for_print_double(double value);
BasicString* text_for_print_single_gw(float value);
BasicString* text_for_print_double_gw(double value);

// HEX$ and OCT$ of the 16-bit pattern of an INTEGER or the 32-bit pattern of a LONG:
// upper-case digits without leading zeros ("0" for 0). New temporaries.
BasicString* text_hex16(uint16_t value);
BasicString* text_hex32(uint32_t value);
BasicString* text_octal16(uint16_t value);
BasicString* text_octal32(uint32_t value);

// VAL: the number at the start of the text, as BASIC reads one (blanks, tabs and line
// feeds anywhere are skipped; a sign, digits, a point, an exponent with E or D; &H and &O
// constants), up to the first character that cannot continue it; 0 when none. A value
// beyond DOUBLE's range is error 6. The string is not consumed.
double string_value(const BasicString* s);

// Kinds of constant that parse_radix_constant recognises.
constexpr int32_t RADIX_NONE = 0;
constexpr int32_t RADIX_HEX = 1;
constexpr int32_t RADIX_OCTAL = 2;

// The value of the last constant parsed: set to 0 at the start of every parse and to the
// constant's value only when the whole text was accepted, so it is 0 whenever the kind is
// RADIX_NONE. Read it right after the call. Program thread only.
extern uint64_t RadixValue;

// Parses "&H" + up to 16 hexadecimal digits or "&O" + up to 22 octal digits (the first of
// 22 being 0 or 1), either letter in either case, and returns the kind. An empty text and
// "&" alone give RADIX_HEX, "&H" and "&O" without digits their kind, all with value 0; any
// other text is RADIX_NONE. The string is not consumed.
int32_t parse_radix_constant(const BasicString* text);
// The same over `length` bytes at `chars`.
int32_t parse_radix_chars(const char* chars, int32_t length);

// Rounds to an integer under the current rounding mode (to nearest, ties to even) and
// returns it as a signed 64-bit value; outside the signed 64-bit range, or not a number,
// the result is -2^63. Callers that need 32 bits take the low 32 bits.
int64_t integer_from_float(long double value);
