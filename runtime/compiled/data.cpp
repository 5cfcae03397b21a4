// The DATA table and READ.
#include "runtime/compiled/data.h"

#include "runtime/errors/errors.h"
#include "runtime/numbers/numbers.h"
#include "runtime/strings/strings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// This is the compiled program's table, set by data_table_set. DataNext is the index of the item
// the next READ takes.
const DataItem* DataItems = nullptr;
int32_t DataCount = 0;
int32_t DataNext = 0;

const DataItem* data_next_item() {
  if (error_pending()) return nullptr;
  // Any index at or past DataCount, including one that RESTORE set, is error 4, and DataNext stays
  // where it is.
  if (DataNext >= DataCount) {
    error_raise(4);
    return nullptr;
  }
  return &DataItems[DataNext++];
}

// The next item as a number; error 2 when it is not one.
bool data_next_number(double* value) {
  const DataItem* item = data_next_item();
  if (!item) return false;
  // A quoted item is never a number, even when its text is digits.
  if (item->quoted || !data_number_parse(item->text, item->length, value)) {
    error_raise(2);
    return false;
  }
  return true;
}

}  // namespace

void data_table_set(const DataItem* items, int32_t count) {
  DataItems = items;
  DataCount = count;
  DataNext = 0;
}

void data_restore(int32_t index) {
  if (error_pending()) return;
  DataNext = index;
}

bool data_number_parse(const char* text, int32_t length, double* value) {
  // Blanks and tabs are dropped before parsing, so "1 2" reads as 12 and "- 5" as -5.
  std::string s;
  for (int32_t i = 0; i < length; ++i)
    if (text[i] != ' ' && text[i] != '\t') s += text[i];
  *value = 0;
  if (s.empty()) return true;
  size_t i = 0;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
  // At least one character must follow '&'. A lone "&" goes on to the decimal parse, which fails
  // for lack of digits.
  if (i + 1 < s.size() && s[i] == '&') {
    ++i;
    int radix = 8;
    char r = char(std::toupper(uint8_t(s[i])));
    // "&H1F" takes radix 16. "&O17" and a bare "&17" both stay octal.
    if (r == 'H') radix = 16, ++i;
    else if (r == 'O') ++i;
    uint64_t v = 0;
    size_t digits = 0;
    for (; i < s.size(); ++i, ++digits) {
      char c = char(std::toupper(uint8_t(s[i])));
      int d = std::isdigit(uint8_t(c)) ? c - '0' : (radix == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0 || d >= radix) break;
      v = v * uint64_t(radix) + uint64_t(d);
      // The value is checked after each digit, so anything above 32 bits stops the parse as not a
      // number.
      if (v > 0xFFFFFFFFull) return false;
    }
    if (i < s.size() && (s[i] == '%' || s[i] == '&')) ++i;
    // "&H" with no digits, or trailing characters after one suffix, are rejected. After this,
    // &HFFFF reads as -1 and &H10000 as 65536.
    if (digits == 0 || i != s.size()) return false;
    // A constant that fits 16 bits is an INTEGER's bit pattern, as BASIC reads it.
    double n = v <= 0xFFFF ? double(int16_t(uint16_t(v))) : double(int32_t(uint32_t(v)));
    *value = negative ? -n : n;
    return true;
  }
  std::string number;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(uint8_t(s[i]))) number += s[i++], ++digits;
  if (i < s.size() && s[i] == '.') {
    number += s[i++];
    while (i < s.size() && std::isdigit(uint8_t(s[i]))) number += s[i++], ++digits;
  }
  if (digits == 0) return false;
  // D is rewritten as e so that strtod accepts it: "1.5D3" becomes "1.5e3", which is 1500.
  if (i < s.size() && std::strchr("EeDd", s[i]) != nullptr) {
    number += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) number += s[i++];
    while (i < s.size() && std::isdigit(uint8_t(s[i]))) number += s[i++];
  }
  // At most one type suffix may end the number. It does not change the value parsed.
  if (i < s.size() && std::strchr("%&!#", s[i]) != nullptr) ++i;
  if (i != s.size()) return false;
  // A huge exponent gives an infinite result here; data_read_double reports that through
  // number_double_overflow.
  double v = std::strtod(number.c_str(), nullptr);
  *value = negative ? -v : v;
  return true;
}

void data_read_string(BasicString* target) {
  const DataItem* item = data_next_item();
  if (!item) return;
  string_assign(target, string_from_bytes(item->text, item->length));
}

int16_t data_read_integer() {
  double v = 0;
  // Range checks for each type are left to number_cint, number_clng and number_csng.
  return data_next_number(&v) ? number_cint(v) : int16_t(0);
}

int32_t data_read_long() {
  double v = 0;
  return data_next_number(&v) ? number_clng(v) : 0;
}

float data_read_single() {
  double v = 0;
  return data_next_number(&v) ? number_csng(v) : 0.0f;
}

double data_read_double() {
  double v = 0;
  if (!data_next_number(&v)) return 0;
  if (!std::isfinite(v)) return number_double_overflow(v);
  return v;
}
