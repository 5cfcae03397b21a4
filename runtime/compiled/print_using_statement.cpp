// PRINT USING on the screen and PRINT # USING to a file: keeps the statement's format and its place in it between the
// calls of one statement, and prints what the formatter writes. Program thread only.
#include "runtime/compiled/print_using_statement.h"

#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/print_using.h"

namespace {

constexpr int32_t FORMAT_MAX = 32767;  // the longest string

// The statement's format, copied so that an item that changes the format's variable (or a
// sweep of its temporary) cannot change it under the statement; where the next scan starts.
uint8_t UsingFormat[FORMAT_MAX];
int32_t UsingLength = 0;
int32_t UsingPlace = 0;

// The literal text and the formatted item. A number takes at most its field's length and
// the digits of the largest DOUBLE; a string at most its own length or its field's width.
uint8_t UsingLiteral[FORMAT_MAX];
uint8_t UsingOut[FORMAT_MAX + 512];

// Where the statement prints: 0 the screen, else a file number.
int32_t UsingFile = 0;

void using_out(const uint8_t* bytes, int32_t length, bool newline) {
  if (UsingFile == 0) {
    print_text(bytes, length, newline);
    return;
  }
  static const uint8_t LINE_END[] = {'\r', '\n'};
  file_write_bytes(UsingFile, bytes, length);
  if (newline) file_write_bytes(UsingFile, LINE_END, 2);
}

// Prints the literal text up to the next field and returns it, starting again at the
// format's beginning when its end comes first (the format has a field: begin made sure).
bool using_next_field(UsingField* field) {
  int32_t literal_length = 0;
  bool found = print_using_field_next(UsingFormat, UsingLength, UsingPlace, field, UsingLiteral, &literal_length);
  using_out(UsingLiteral, literal_length, false);
  if (!found) {
    found = print_using_field_next(UsingFormat, UsingLength, 0, field, UsingLiteral, &literal_length);
    using_out(UsingLiteral, literal_length, false);
  }
  UsingPlace = field->start + field->length;
  return found;
}

}  // namespace

bool program_using_begin(BasicString* format) {
  UsingFile = 0;
  if (!error_pending()) {
    UsingLength = format->length;
    for (int32_t i = 0; i < UsingLength; ++i) UsingFormat[i] = format->chars[i];
    UsingPlace = 0;
    UsingField field;
    int32_t literal_length = 0;
    if (!print_using_field_next(UsingFormat, UsingLength, 0, &field, UsingLiteral, &literal_length)) error_raise(5);
  }
  if (format->is_temporary) string_release(format);
  return !error_pending();
}

bool program_using_number(double value, int32_t significant) {
  if (error_pending()) return false;
  UsingField field;
  using_next_field(&field);
  if (field.kind != USING_NUMBER) {
    error_raise(13);
    return false;
  }
  if (print_using_digits(field) > USING_DIGITS_MAX) {
    error_raise(5);
    return false;
  }
  using_out(UsingOut, print_using_number(field, value, significant, UsingOut), false);
  return !error_pending();
}

bool program_using_string(BasicString* item) {
  bool printed = !error_pending();
  if (printed) {
    UsingField field;
    using_next_field(&field);
    if (field.kind != USING_STRING) {
      error_raise(13);
      printed = false;
    } else {
      using_out(UsingOut, print_using_string(field, item->chars, item->length, UsingOut), false);
      printed = !error_pending();
    }
  }
  if (item->is_temporary) string_release(item);
  return printed;
}

void program_using_end(bool newline) {
  if (error_pending()) return;
  UsingField field;
  int32_t literal_length = 0;
  print_using_field_next(UsingFormat, UsingLength, UsingPlace, &field, UsingLiteral, &literal_length);
  using_out(UsingLiteral, literal_length, newline);
}

bool program_file_using_begin(int32_t file_number, BasicString* format) {
  // A number that is not open, or not open for output, fails before the format is looked at.
  if (!error_pending() && file_mode(file_number) == 0) error_raise(52);
  bool begun = program_using_begin(format);
  UsingFile = file_number;
  return begun;
}
