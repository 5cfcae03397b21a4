// The six string comparisons: bytes compared as unsigned values, a shorter string that is a
// prefix of the other sorting first. They return BASIC truth values and consume nothing.
#include "runtime/strings/strings_internal.h"

#include <cstring>

namespace {

// <0, 0 or >0 as left sorts before, equal to or after right.
int bytes_order(const BasicString* left, const BasicString* right) {
  int32_t n = left->length < right->length ? left->length : right->length;
  if (n > 0) {
    int c = std::memcmp(left->chars, right->chars, size_t(n));
    if (c != 0) return c;
  }
  return (left->length > right->length) - (left->length < right->length);
}

int32_t truth(bool condition) { return condition ? BASIC_TRUE : BASIC_FALSE; }

}  // namespace

int32_t string_equal(BasicString* left, BasicString* right) {
  if (left->length != right->length) return BASIC_FALSE;
  return truth(left->length == 0 ||
               std::memcmp(left->chars, right->chars, size_t(left->length)) == 0);
}

int32_t string_not_equal(BasicString* left, BasicString* right) {
  return truth(string_equal(left, right) == BASIC_FALSE);
}

int32_t string_greater(BasicString* left, BasicString* right) {
  return truth(bytes_order(left, right) > 0);
}

int32_t string_less(BasicString* left, BasicString* right) {
  return truth(bytes_order(left, right) < 0);
}

int32_t string_less_equal(BasicString* left, BasicString* right) {
  return truth(bytes_order(left, right) <= 0);
}

int32_t string_greater_equal(BasicString* left, BasicString* right) {
  return truth(bytes_order(left, right) >= 0);
}
