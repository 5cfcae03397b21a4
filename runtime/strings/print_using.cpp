// PRINT USING's formatter: the fields of a format text, and numbers and strings written in
// their forms. The digits come from a correctly rounded decimal form of the value, rounded
// again in decimal to the field's places, so that 2.675 in "#.##" is 2.68 as a person
// reading the number expects, not what its binary fraction would give.
#include "runtime/strings/print_using.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A decimal number: digits d1 d2 ... with d1 worth 10^exponent; no digits for zero.
struct Decimal {
  char digits[40];
  int32_t count;
  int32_t exponent;
};

Decimal decimal_from(double magnitude, int32_t significant) {
  Decimal d{};
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return d;
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", int(significant - 1), magnitude);
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  if (*p == 'e') d.exponent = int32_t(std::strtol(p + 1, nullptr, 10));
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

// Rounds half away from zero to the place worth 10^place.
void decimal_round(Decimal& d, int32_t place) {
  const int32_t keep = d.exponent - place + 1;
  if (d.count == 0 || keep >= d.count) return;
  if (keep < 0) {
    d.count = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.count = keep;
  if (!up) {
    while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
    if (d.count == 0) d.exponent = 0;
    return;
  }
  int32_t i = keep - 1;
  while (i >= 0 && d.digits[i] == '9') --i;
  if (i < 0) {
    d.digits[0] = '1';
    d.count = 1;
    d.exponent = keep == 0 ? place : d.exponent + 1;
    return;
  }
  ++d.digits[i];
  d.count = i + 1;
}

char decimal_digit(const Decimal& d, int32_t index) { return index >= 0 && index < d.count ? d.digits[index] : '0'; }

bool at(const uint8_t* format, int32_t length, int32_t i, const char* text) {
  for (; *text; ++text, ++i)
    if (i >= length || format[i] != uint8_t(*text)) return false;
  return true;
}

bool string_field_at(const uint8_t* format, int32_t length, int32_t i, UsingField* f) {
  int32_t width = -1;
  if (format[i] == '!') width = 1;
  else if (format[i] == '&') width = 0;
  else if (format[i] == '\\') {
    int32_t j = i + 1;
    while (j < length && format[j] == ' ') ++j;
    if (j < length && format[j] == '\\') width = j - i + 1;
  }
  if (width < 0) return false;
  *f = UsingField{};
  f->kind = USING_STRING;
  f->start = i;
  f->length = width == 0 ? 1 : width;
  f->width = width;
  return true;
}

bool number_field_at(const uint8_t* format, int32_t length, int32_t i, UsingField* f) {
  UsingField n;
  int32_t j = i;
  if (format[j] == '+') {
    n.sign_lead = true;
    ++n.before;
    ++j;
  }
  bool digits = false;
  if (at(format, length, j, "**$")) {
    n.star = n.dollar = digits = true;
    n.before += 3;
    j += 3;
  } else if (at(format, length, j, "**")) {
    n.star = digits = true;
    n.before += 2;
    j += 2;
  } else if (at(format, length, j, "$$")) {
    n.dollar = digits = true;
    n.before += 2;
    j += 2;
  }
  for (; j < length; ++j) {
    if (format[j] == '#') digits = true;
    else if (format[j] == ',' && digits) n.comma = true;
    else break;
    ++n.before;
  }
  if (j < length && format[j] == '.' && (digits || (j + 1 < length && format[j + 1] == '#'))) {
    n.point = true;
    for (++j; j < length && format[j] == '#'; ++j) ++n.after;
  }
  if (!digits && !n.point) return false;
  if (at(format, length, j, "^^^^")) {
    n.exponent = at(format, length, j, "^^^^^") ? 5 : 4;
    j += n.exponent;
  }
  if (!n.sign_lead && j < length && (format[j] == '+' || format[j] == '-')) n.sign_trail = format[j++];
  n.kind = USING_NUMBER;
  n.start = i;
  n.length = j - i;
  *f = n;
  return true;
}

}  // namespace

bool print_using_field_next(const uint8_t* format, int32_t length, int32_t from, UsingField* field,
                            uint8_t* literal, int32_t* literal_length) {
  int32_t n = 0;
  int32_t i = from;
  while (i < length) {
    if (format[i] == '_') {
      literal[n++] = i + 1 < length ? format[i + 1] : '_';
      i += 2;
      continue;
    }
    if (string_field_at(format, length, i, field) || number_field_at(format, length, i, field)) {
      *literal_length = n;
      return true;
    }
    literal[n++] = format[i++];
  }
  *literal_length = n;
  return false;
}

int32_t print_using_digits(const UsingField& field) {
  return field.before - (field.sign_lead ? 1 : 0) - (field.dollar ? 1 : 0) + field.after;
}

int32_t print_using_number_room(const UsingField& field) {
  // "%", a sign, "$", DOUBLE's 309 whole digits with their commas, the places, the point,
  // an exponent of up to 3 digits, the trailing sign.
  return 1 + 1 + 1 + 309 + 103 + field.before + field.after + 1 + 5 + 1;
}

int32_t print_using_number(const UsingField& f, double value, int32_t significant, uint8_t* out) {
  const bool negative = value < 0;
  Decimal d = decimal_from(std::fabs(value), significant);

  // The whole digits and the places, and for the exponent forms the power of ten shown.
  char whole[320];
  int32_t whole_count = 0;
  int32_t first_place = 0;  // the index in d of the first digit after the point
  int32_t shown_exponent = 0;
  if (f.exponent) {
    // A field wider than BASIC allows is cut to its widest, so that no buffer here overruns.
    int32_t positions = f.before - (f.sign_lead ? 1 : 0) - (f.dollar ? 1 : 0);
    if (positions > USING_DIGITS_MAX) positions = USING_DIGITS_MAX;
    // Without a sign field, a whole position is kept for the sign.
    if (!f.sign_lead && !f.sign_trail && positions > 0) --positions;
    int32_t significant_shown = positions + f.after;
    if (significant_shown < 1) significant_shown = 1;
    if (d.count > 0) {
      decimal_round(d, d.exponent - significant_shown + 1);
      shown_exponent = d.exponent - positions + 1;
    }
    for (int32_t k = 0; k < positions; ++k) {
      const char c = decimal_digit(d, k);
      if (whole_count > 0 || c != '0') whole[whole_count++] = c;
    }
    first_place = positions;
  } else {
    decimal_round(d, -f.after);
    if (d.count > 0)
      for (int32_t power = d.exponent; power >= 0; --power) whole[whole_count++] = decimal_digit(d, d.exponent - power);
    first_place = d.exponent + 1;
  }

  // The part before the point: sign, dollar, the whole digits with their commas.
  char body[440];
  int32_t b = 0;
  if (f.sign_lead) body[b++] = negative ? '-' : '+';
  else if (negative && !f.sign_trail) body[b++] = '-';
  if (f.dollar) body[b++] = '$';
  for (int32_t k = 0; k < whole_count; ++k) {
    if (f.comma && k > 0 && (whole_count - k) % 3 == 0) body[b++] = ',';
    body[b++] = whole[k];
  }
  // A zero before the point when the field has room for it.
  if (whole_count == 0 && b < f.before) body[b++] = '0';

  char exponent_text[16];
  int32_t exponent_length = 0;
  bool too_wide = b > f.before;
  if (f.exponent) {
    const int32_t magnitude = shown_exponent < 0 ? -shown_exponent : shown_exponent;
    exponent_length = std::snprintf(exponent_text, sizeof exponent_text, "E%c%0*d", shown_exponent < 0 ? '-' : '+',
                                    int(f.exponent - 2), int(magnitude));
    if (exponent_length > f.exponent) too_wide = true;
  }

  int32_t n = 0;
  if (too_wide) {
    out[n++] = '%';
  } else {
    for (int32_t k = b; k < f.before; ++k) out[n++] = f.star ? '*' : ' ';
  }
  for (int32_t k = 0; k < b; ++k) out[n++] = uint8_t(body[k]);
  if (f.point) {
    out[n++] = '.';
    for (int32_t k = 0; k < f.after; ++k) out[n++] = uint8_t(decimal_digit(d, first_place + k));
  }
  for (int32_t k = 0; k < exponent_length; ++k) out[n++] = uint8_t(exponent_text[k]);
  if (f.sign_trail == '+') out[n++] = negative ? '-' : '+';
  else if (f.sign_trail == '-') out[n++] = negative ? '-' : ' ';
  return n;
}

int32_t print_using_string(const UsingField& f, const uint8_t* chars, int32_t length, uint8_t* out) {
  if (f.width == 0) {
    for (int32_t k = 0; k < length; ++k) out[k] = chars[k];
    return length;
  }
  for (int32_t k = 0; k < f.width; ++k) out[k] = k < length ? chars[k] : ' ';
  return f.width;
}
