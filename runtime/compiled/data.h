// DATA, READ and RESTORE: the program's DATA items are one table in program order, which
// READ walks. A numeric variable takes an item written as a number (error 2, Syntax error,
// otherwise; error 6 when it does not fit the variable); reading past the last item is error
// 4 (Out of DATA). Program thread only.
#pragma once

#include <cstdint>

struct BasicString;

struct DataItem {
  const char* text;  // as written: an unquoted item without its outer blanks, a quoted one without quotes
  int32_t length;
  uint8_t quoted;
};

// The compiled program's table; it lives as long as the program.
void data_table_set(const DataItem* items, int32_t count);
// RESTORE: the next READ takes item `index` (the first item at or after a line).
void data_restore(int32_t index);

void data_read_string(BasicString* target);
int16_t data_read_integer();
int32_t data_read_long();
float data_read_single();
double data_read_double();

// Parses a DATA item as BASIC writes numbers: a sign, digits with a point, an exponent
// with E or D, a type suffix, or &H and &O constants; blanks inside are ignored as BASIC
// ignores them. False when the text is not a number. An empty text is 0.
bool data_number_parse(const char* text, int32_t length, double* value);
