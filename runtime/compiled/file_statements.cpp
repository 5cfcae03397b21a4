// The file statements' calling sequences: PRINT #, WRITE, INPUT #, LINE INPUT #, INPUT$
// from a file, and GET and PUT of plain variables, on the file-number table's operations.
#include "runtime/compiled/file_statements.h"

#include "runtime/errors/errors.h"
#include "runtime/files/files.h"
#include "runtime/input/input.h"
#include "runtime/numbers/numbers.h"
#include "runtime/screen/screen.h"
#include "runtime/strings/numbers.h"
#include "runtime/util/shared_word.h"

#include <cstring>
#include <string>

namespace {

// PRINT # comma zones are 14 columns wide.
constexpr int32_t ZONE_WIDTH = 14;
const uint8_t LINE_END[] = {'\r', '\n'};
// This lets write_out end a line with zero bytes through a non-null pointer.
const uint8_t NOTHING[1] = {0};

// The field or line just read; kept so that reading a file allocates nothing per line.
std::string FieldText;

void release_if_temporary(BasicString* s) {
  if (s->is_temporary) string_release(s);
}

// The result is 0 for a number outside the table or one with no record (entry -1). Otherwise it is
// the column the files layer keeps for that file.
int32_t file_column(int32_t file_number) {
  int32_t index = file_number >= 1 && file_number <= FileNumberTable.size ? FileNumberTable.entries[file_number] : -1;
  return index < 0 ? 0 : FileRecordTable.records[index].column;
}

void file_spaces(int32_t file_number, int32_t count) {
  static const uint8_t SPACES[64] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  // Spaces go out in chunks of at most 64 from the fixed table, stopping at the first error. A
  // count of 0 or less writes nothing.
  while (count > 0 && !error_pending()) {
    int32_t chunk = count < 64 ? count : 64;
    file_write_bytes(file_number, SPACES, chunk);
    count -= chunk;
  }
}

// WRITE's bytes go to the file or to the screen.
void write_out(bool to_file, int32_t file_number, const uint8_t* bytes, int32_t length, bool newline) {
  if (to_file) {
    file_write_bytes(file_number, bytes, length);
    if (newline) file_write_bytes(file_number, LINE_END, 2);
  } else {
    // On the screen, print_text itself ends the line when newline is set.
    print_text(bytes, length, newline);
  }
}

}  // namespace

void program_open_short(BasicString* mode, int32_t file_number, BasicString* name, int64_t record_length,
                        int32_t record_length_given) {
  struct ModeLetter {
    uint8_t letter;
    int32_t mode;
  };
  // Masking bit 0x20 folds ASCII lowercase to upper, so "output" matches 'O'. Only the first
  // character counts.
  static constexpr ModeLetter MODES[] = {{'O', FILE_MODE_OUTPUT}, {'I', FILE_MODE_INPUT}, {'A', FILE_MODE_APPEND},
                                         {'R', FILE_MODE_RANDOM}, {'B', FILE_MODE_BINARY}};
  if (error_pending()) return;
  int32_t chosen = 0;
  if (mode->length > 0)
    for (const ModeLetter& m : MODES)
      if ((mode->chars[0] & 0xDF) == m.letter) chosen = m.mode;
  // An empty mode string or an unknown letter leaves chosen at 0.
  if (chosen == 0) {
    error_raise(54);
    return;
  }
  file_open(name, chosen, FILE_ACCESS_NONE, FILE_LOCK_NONE, file_number, record_length, record_length_given);
}

void program_close(int32_t file_number) {
  if (error_pending()) return;
  if (file_number < 1) {
    error_raise(52);
    return;
  }
  file_close(file_number, 1);
}

bool program_file_print_item(int32_t file_number, BasicString* item) {
  if (!error_pending()) file_write_bytes(file_number, item->chars, item->length);
  // The item is released even when nothing was written because an error was pending.
  release_if_temporary(item);
  return !error_pending();
}

bool program_file_print_comma(int32_t file_number) {
  if (error_pending()) return false;
  int32_t column = file_column(file_number);
  // From column 20, 14 - 20 % 14 = 8 spaces reach column 28. From column 0 or 14, a whole zone of
  // 14 spaces is written.
  file_spaces(file_number, ZONE_WIDTH - column % ZONE_WIDTH);
  return !error_pending();
}

bool program_file_print_tab(int32_t file_number, int32_t column) {
  if (error_pending()) return false;
  // TAB of 0 or a negative column acts as TAB(1).
  if (column < 1) column = 1;
  int32_t now = file_column(file_number);
  // Columns here are 0-based while TAB's are 1-based. From column 10, TAB(5) writes CR LF and then
  // 4 spaces. From column 2, TAB(5) writes 2 spaces.
  if (now + 1 > column) {
    file_write_bytes(file_number, LINE_END, 2);
    now = 0;
  }
  file_spaces(file_number, column - 1 - now);
  return !error_pending();
}

bool program_file_print_spc(int32_t file_number, int32_t count) {
  if (error_pending()) return false;
  file_spaces(file_number, count);
  return !error_pending();
}

void program_file_print_end(int32_t file_number) {
  if (!error_pending()) file_write_bytes(file_number, LINE_END, 2);
}

bool program_write_item(bool to_file, int32_t file_number, BasicString* item, int32_t how) {
  if (!error_pending()) {
    const uint8_t* bytes = item->chars;
    int32_t length = item->length;
    const bool last = (how & WRITE_LAST) != 0;
    if (how & WRITE_QUOTED) {
      const uint8_t quote = '"';
      write_out(to_file, file_number, &quote, 1, false);
      write_out(to_file, file_number, bytes, length, false);
      write_out(to_file, file_number, &quote, 1, false);
    } else {
      // A number's text as STR$ gives it: its leading blank goes.
      if (length > 0 && bytes[0] == ' ') {
        ++bytes;
        --length;
      }
      // A trailing blank goes too, so " 5 " is written as "5".
      if (length > 0 && bytes[length - 1] == ' ') --length;
      write_out(to_file, file_number, bytes, length, false);
    }
    const uint8_t comma = ',';
    // The last item ends the line with the line end alone; every other item is followed by a
    // comma.
    if (last) write_out(to_file, file_number, NOTHING, 0, true);
    else write_out(to_file, file_number, &comma, 1, false);
  }
  // The item is released whether or not it was written.
  release_if_temporary(item);
  return !error_pending();
}

void program_write_end(bool to_file, int32_t file_number) {
  if (!error_pending()) write_out(to_file, file_number, NOTHING, 0, true);
}

void program_file_input(int32_t file_number, void* variable, uint32_t type_code) {
  if (error_pending()) return;
  const bool is_string = (type_code & INPUT_TYPE_STRING) != 0;
  // The second argument tells the field reader whether a number, not a string, is being read.
  file_input_field(file_number, !is_string, FieldText);
  if (error_pending()) return;
  BasicString* text = string_from_bytes(FieldText.data(), int32_t(FieldText.size()));
  if (is_string) {
    string_assign(static_cast<BasicString*>(variable), text);
    return;
  }
  // For each numeric type the variable is written only when the conversion raised no error, so it
  // keeps its old value on error 6.
  double value = string_value(text);
  switch (type_code) {
    case INPUT_INTEGER: {
      int16_t v = number_cint(value);
      if (!error_pending()) *static_cast<int16_t*>(variable) = v;
      return;
    }
    case INPUT_LONG: {
      int32_t v = number_clng(value);
      if (!error_pending()) *static_cast<int32_t*>(variable) = v;
      return;
    }
    case INPUT_SINGLE: {
      float v = single_checked(float(value));
      if (!error_pending()) *static_cast<float*>(variable) = v;
      return;
    }
    // Any type code other than the three above is stored as a double without a range check.
    default:
      *static_cast<double*>(variable) = value;
      return;
  }
}

void program_file_line_input(int32_t file_number, BasicString* variable) {
  if (error_pending()) return;
  file_line_input(file_number, FieldText);
  if (error_pending()) return;
  string_assign(variable, string_from_bytes(FieldText.data(), int32_t(FieldText.size())));
}

BasicString* program_file_input_chars(int32_t count, int32_t file_number) {
  // There is no early return here. When an error is pending, FieldText is emptied, so the result
  // is an empty string.
  file_input_bytes(file_number, count, FieldText);
  if (error_pending()) FieldText.clear();
  BasicString* result = string_new(uint32_t(FieldText.size()), 1);
  if (!FieldText.empty()) std::memcpy(result->chars, FieldText.data(), FieldText.size());
  return result;
}

void program_file_get(int32_t file_number, int64_t position, bool position_given, void* variable,
                      int32_t size) {
  if (error_pending()) return;
  // The block wraps the variable's own bytes, so file_get reads straight into them.
  MemoryBlock block{};
  memory_block_set(&block, variable, size);
  file_get(file_number, position, &block, position_given);
}

void program_file_put(int32_t file_number, int64_t position, bool position_given, const void* variable,
                      int32_t size) {
  if (error_pending()) return;
  MemoryBlock block{};
  memory_block_set(&block, const_cast<void*>(variable), size);
  file_put(file_number, position, &block, position_given);
}

void program_file_get_string(int32_t file_number, int64_t position, bool position_given,
                             BasicString* variable) {
  if (error_pending()) return;
  int64_t record_length = file_record_length(file_number);
  if (record_length > 0) {
    // A RANDOM record holds the length first, then the characters.
    if (record_length < 2) {
      error_raise(59);
      return;
    }
    FieldText.assign(size_t(record_length), '\0');
    program_file_get(file_number, position, position_given, FieldText.data(), int32_t(record_length));
    if (error_pending()) return;
    // The length is stored low byte first: bytes 05 00 give 5. It is clamped to the record, so a
    // stored 300 in a 10-byte record gives 8 characters.
    int32_t length = uint8_t(FieldText[0]) | uint8_t(FieldText[1]) << 8;
    if (length > record_length - 2) length = int32_t(record_length - 2);
    string_assign(variable, string_from_bytes(FieldText.data() + 2, length));
    return;
  }
  // Outside RANDOM, exactly the string's current length is read and copied into its characters in
  // place, so the length never changes. An empty string keeps nothing from the read.
  FieldText.assign(size_t(variable->length), '\0');
  program_file_get(file_number, position, position_given, FieldText.data(), variable->length);
  if (error_pending() || variable->length == 0) return;
  std::memcpy(variable->chars, FieldText.data(), FieldText.size());
}

void program_file_put_string(int32_t file_number, int64_t position, bool position_given,
                             BasicString* value) {
  if (!error_pending()) {
    if (file_record_length(file_number) > 0) {
      // The prefix is the length low byte first: length 300 gives bytes 2C 01. The record written
      // is that prefix plus the characters.
      FieldText.assign(2, '\0');
      FieldText[0] = char(value->length & 0xFF);
      FieldText[1] = char(value->length >> 8 & 0xFF);
      FieldText.append(reinterpret_cast<const char*>(value->chars), size_t(value->length));
      program_file_put(file_number, position, position_given, FieldText.data(), int32_t(FieldText.size()));
    } else {
      // Outside RANDOM only the characters are written, with no length prefix.
      program_file_put(file_number, position, position_given, value->chars, value->length);
    }
  }
  // The value is consumed even when an error kept it from being written.
  release_if_temporary(value);
}
