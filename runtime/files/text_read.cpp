// Reading text from open files: INPUT #'s fields, LINE INPUT #'s lines, INPUT$ from a file,
// and EOF. Lines end in CR LF, a lone CR or a lone LF; an INPUT file ends at a Ctrl+Z.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

namespace {

constexpr int32_t CR = '\r';
constexpr int32_t LF = '\n';

// The record for a read by a text statement, or -1 with the error raised.
int32_t record_for_text_read(int32_t file_number) {
  if (error_pending()) return -1;
  int32_t index = file_record_for_statement(file_number);
  if (index < 0) return -1;
  const FileRecord& record = FileRecordTable.records[index];
  if (record.mode != FILE_MODE_INPUT && record.mode != FILE_MODE_BINARY) {
    error_raise(54);
    return -1;
  }
  if (!record.readable) {
    error_raise(75);
    return -1;
  }
  return index;
}

bool is_blank(int32_t c) { return c == ' ' || c == '\t'; }

// Takes a line end at the cursor: CR, CR LF or LF. True when there was one.
bool line_end_skip(int32_t index) {
  int32_t c = file_record_byte_peek(index);
  if (c == LF) {
    file_record_byte_skip(index);
    return true;
  }
  if (c != CR) return false;
  file_record_byte_skip(index);
  if (file_record_byte_peek(index) == LF) file_record_byte_skip(index);
  return true;
}

// After a field: blanks, then a comma or a line end is taken. Anything else stays for the
// next field (after a closing quote, say).
void separator_skip(int32_t index) {
  int32_t c = file_record_byte_peek(index);
  while (is_blank(c)) {
    file_record_byte_skip(index);
    c = file_record_byte_peek(index);
  }
  if (c == ',') file_record_byte_skip(index);
  else if (c == CR || c == LF) line_end_skip(index);
}

}  // namespace

void file_input_field(int32_t file_number, bool numeric, std::string& out) {
  out.clear();
  int32_t index = record_for_text_read(file_number);
  if (index < 0) return;
  // A number skips line ends before it; a string does not: an empty line is an empty string.
  int32_t c = file_record_byte_peek(index);
  while (c >= 0 && (is_blank(c) || (numeric && (c == CR || c == LF)))) {
    file_record_byte_skip(index);
    c = file_record_byte_peek(index);
  }
  if (c < 0) {
    if (!error_pending()) error_raise(62);
    return;
  }
  if (c == '"' && !numeric) {
    file_record_byte_skip(index);
    for (c = file_record_byte_peek(index); c >= 0 && c != '"'; c = file_record_byte_peek(index)) {
      out += char(c);
      file_record_byte_skip(index);
    }
    if (c == '"') file_record_byte_skip(index);
    separator_skip(index);
    return;
  }
  for (; c >= 0 && c != ',' && c != CR && c != LF && !(numeric && is_blank(c)); c = file_record_byte_peek(index)) {
    out += char(c);
    file_record_byte_skip(index);
  }
  while (!out.empty() && is_blank(uint8_t(out.back()))) out.pop_back();
  separator_skip(index);
}

void file_line_input(int32_t file_number, std::string& out) {
  out.clear();
  int32_t index = record_for_text_read(file_number);
  if (index < 0) return;
  int32_t c = file_record_byte_peek(index);
  if (c < 0) {
    if (!error_pending()) error_raise(62);
    return;
  }
  FileRecord& record = FileRecordTable.records[index];
  for (;;) {
    // The bytes of the line that the buffer holds, taken at once.
    const int32_t start = record.buffer_at;
    int32_t end = start;
    while (end < record.buffer_fill) {
      uint8_t b = record.buffer[end];
      if (b == CR || b == LF || (b == 26 && record.mode == FILE_MODE_INPUT)) break;
      ++end;
    }
    out.append(reinterpret_cast<const char*>(record.buffer + start), size_t(end - start));
    record.position += end - start;
    record.buffer_at = end;
    if (end < record.buffer_fill) break;
    if (file_record_byte_peek(index) < 0) return;  // the last line has no line end
  }
  line_end_skip(index);
}

void file_input_bytes(int32_t file_number, int32_t count, std::string& out) {
  out.clear();
  if (error_pending()) return;
  if (count < 0) {
    error_raise(5);
    return;
  }
  int32_t index = record_for_text_read(file_number);
  if (index < 0) return;
  while (int32_t(out.size()) < count) {
    int32_t c = file_record_byte_peek(index);
    if (c < 0) {
      if (!error_pending()) error_raise(62);
      return;
    }
    out += char(c);
    file_record_byte_skip(index);
  }
}

int32_t file_eof(int32_t file_number) {
  if (error_pending()) return 0;
  int32_t index = file_record_for_statement(file_number);
  if (index < 0) return 0;
  const FileRecord& record = FileRecordTable.records[index];
  if (record.mode == FILE_MODE_OUTPUT) {
    error_raise(54);
    return 0;
  }
  if (record.mode == FILE_MODE_INPUT) return file_record_byte_peek(index) < 0 ? -1 : 0;
  return record.at_end ? -1 : 0;
}
