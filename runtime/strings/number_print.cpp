// PRINT's text of a number: STR$'s text with the one space PRINT puts after every number,
// formatted straight into one new temporary, so that a PRINT item costs one string.
#include "runtime/strings/number_text_internal.h"
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings.h"

namespace {

// Made with room for the longest text and its space; the slack after every new heap string
// holds a zero byte after them, as STR$'s texts have one.
template <typename Format>
BasicString* print_text_new(int32_t longest, Format format) {
  BasicString* s = string_new(static_cast<uint32_t>(longest + 1), 1);
  char* out = reinterpret_cast<char*>(s->chars);
  int32_t n = format(out);
  out[n++] = ' ';
  out[n] = '\0';
  s->length = n;
  return s;
}

}  // namespace

BasicString* text_for_print_int16(int16_t value) {
  return print_text_new(TEXT_INT16_MAX,
                        [value](char* out) { return text_format_int64(value, out); });
}

BasicString* text_for_print_int32(int32_t value) {
  return print_text_new(TEXT_INT32_MAX,
                        [value](char* out) { return text_format_int64(value, out); });
}

BasicString* text_for_print_single(float value) {
  return print_text_new(TEXT_SINGLE_MAX,
                        [value](char* out) { return text_format_single(value, out); });
}

BasicString* text_for_print_double(double value) {
  return print_text_new(TEXT_DOUBLE_MAX,
                        [value](char* out) { return text_format_double(value, out); });
}

BasicString* text_for_print_single_gw(float value) {
  return print_text_new(TEXT_SINGLE_MAX,
                        [value](char* out) { return text_format_single_gw(value, out); });
}

BasicString* text_for_print_double_gw(double value) {
  return print_text_new(TEXT_DOUBLE_MAX,
                        [value](char* out) { return text_format_double_gw(value, out); });
}
