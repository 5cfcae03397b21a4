// STR$ for every numeric type: a new temporary string created with the longest length its
// type can need, formatted straight into its characters, then cut to the text's length.
#include "runtime/strings/number_text_internal.h"
#include "runtime/strings/numbers.h"
#include "runtime/strings/strings.h"

namespace {

// The text is followed by a zero byte, which the slack after every new heap string holds,
// so the characters can also be handed to code that wants a terminated text.
template <typename Format>
BasicString* text_new(int32_t longest, Format format) {
  BasicString* s = string_new(static_cast<uint32_t>(longest), 1);
  char* out = reinterpret_cast<char*>(s->chars);
  s->length = format(out);
  out[s->length] = '\0';
  return s;
}

}  // namespace

BasicString* text_from_int8(int8_t value) {
  return text_new(TEXT_INT8_MAX, [value](char* out) { return text_format_int64(value, out); });
}

BasicString* text_from_int16(int16_t value) {
  return text_new(TEXT_INT16_MAX, [value](char* out) { return text_format_int64(value, out); });
}

BasicString* text_from_int32(int32_t value) {
  return text_new(TEXT_INT32_MAX, [value](char* out) { return text_format_int64(value, out); });
}

BasicString* text_from_int64(int64_t value) {
  return text_new(TEXT_INT64_MAX, [value](char* out) { return text_format_int64(value, out); });
}

BasicString* text_from_uint8(uint8_t value) {
  return text_new(TEXT_UINT8_MAX, [value](char* out) { return text_format_uint64(value, out); });
}

BasicString* text_from_uint16(uint16_t value) {
  return text_new(TEXT_UINT16_MAX,
                  [value](char* out) { return text_format_uint64(value, out); });
}

BasicString* text_from_uint32(uint32_t value) {
  return text_new(TEXT_UINT32_MAX,
                  [value](char* out) { return text_format_uint64(value, out); });
}

BasicString* text_from_uint64(uint64_t value) {
  return text_new(TEXT_UINT64_MAX,
                  [value](char* out) { return text_format_uint64(value, out); });
}

BasicString* text_from_single(float value) {
  return text_new(TEXT_SINGLE_MAX, [value](char* out) { return text_format_single(value, out); });
}

BasicString* text_from_double(double value) {
  return text_new(TEXT_DOUBLE_MAX, [value](char* out) { return text_format_double(value, out); });
}

BasicString* text_from_single_gw(float value) {
  return text_new(TEXT_SINGLE_MAX,
                  [value](char* out) { return text_format_single_gw(value, out); });
}

BasicString* text_from_double_gw(double value) {
  return text_new(TEXT_DOUBLE_MAX,
                  [value](char* out) { return text_format_double_gw(value, out); });
}

BasicString* text_from_extended(long double value) {
  return text_new(TEXT_DOUBLE_MAX,
                  [value](char* out) { return text_format_extended(value, out); });
}
