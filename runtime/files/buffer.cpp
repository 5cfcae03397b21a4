// The buffer of an open file: text statements write into it and read ahead from it, so
// that a line costs no system call of its own. It is written out before anything else
// touches the handle (GET, PUT, SEEK, LOF, CLOSE) and at the program's end.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

#include <cstdlib>
#include <cstring>

namespace {

// Out of memory for a file's buffer (critical), as for a RANDOM file's record.
constexpr int32_t ERROR_BUFFER_MEMORY = 507;
constexpr uint8_t CTRL_Z = 26;

uint8_t* buffer_of(FileRecord& record) {
  if (record.buffer == nullptr) {
    record.buffer = static_cast<uint8_t*>(std::malloc(FILE_BUFFER_SIZE));
    if (record.buffer == nullptr) error_critical(ERROR_BUFFER_MEMORY);
  }
  return record.buffer;
}

// Writes the waiting bytes. What the system took stays written, and is no longer waiting;
// on failure the rest is dropped, so that a full disk does not fail every later write too.
// Returns the fault's error number, or 0.
int32_t buffer_write_out(int32_t index) {
  FileRecord& record = FileRecordTable.records[index];
  if (!record.buffer_writing || record.buffer_fill == 0) {
    record.buffer_writing = 0;
    record.buffer_fill = 0;
    return 0;
  }
  int64_t put = platform_file_write(FileRecordTable.handles[index], record.buffer, record.buffer_fill);
  bool failed = put < record.buffer_fill;
  int32_t number = failed ? file_error_of_write(platform_file_last_fault()) : 0;
  if (failed) record.position -= record.buffer_fill - put;
  record.buffer_fill = 0;
  record.buffer_writing = 0;
  return number;
}

// Fills the read-ahead buffer; false at the end of the file or on a failed read (raised).
bool buffer_fill_up(int32_t index) {
  FileRecord& record = FileRecordTable.records[index];
  if (!file_record_settle(index)) return false;
  bool failed = false;
  int64_t got = platform_file_read(FileRecordTable.handles[index], buffer_of(record), FILE_BUFFER_SIZE, &failed);
  if (failed) {
    error_raise(file_error_of_read(platform_file_last_fault()));
    return false;
  }
  record.buffer_fill = int32_t(got);
  record.buffer_at = 0;
  return got > 0;
}

}  // namespace

bool file_record_settle(int32_t index) {
  FileRecord& record = FileRecordTable.records[index];
  if (record.buffer_writing) {
    int32_t number = buffer_write_out(index);
    if (number != 0) {
      error_raise(number);
      return false;
    }
    return true;
  }
  if (record.buffer_at < record.buffer_fill) {
    // Read ahead beyond the program's position: the handle goes back there.
    if (platform_file_seek(FileRecordTable.handles[index], record.position) < 0) {
      record.buffer_fill = record.buffer_at = 0;
      error_raise(54);
      return false;
    }
  }
  record.buffer_fill = record.buffer_at = 0;
  return true;
}

void file_record_write(int32_t index, const uint8_t* bytes, int64_t count) {
  FileRecord& record = FileRecordTable.records[index];
  if (!record.buffer_writing && !file_record_settle(index)) return;
  for (int64_t i = count; i > 0; --i) {
    if (bytes[i - 1] == '\n' || bytes[i - 1] == '\r') {
      record.column = int32_t(count - i);
      break;
    }
    if (i == 1) record.column += int32_t(count);
  }
  if (record.buffer_fill + count > FILE_BUFFER_SIZE) {
    record.buffer_writing = 1;
    int32_t number = buffer_write_out(index);
    if (number == 0 && count >= FILE_BUFFER_SIZE) {
      int64_t put = platform_file_write(FileRecordTable.handles[index], bytes, count);
      record.position += put;
      if (put < count) number = file_error_of_write(platform_file_last_fault());
      if (number != 0) error_raise(number);
      return;
    }
    if (number != 0) {
      error_raise(number);
      return;
    }
  }
  std::memcpy(buffer_of(record) + record.buffer_fill, bytes, size_t(count));
  record.buffer_fill += int32_t(count);
  record.buffer_writing = 1;
  record.position += count;
}

int32_t file_record_byte_peek(int32_t index) {
  FileRecord& record = FileRecordTable.records[index];
  if (record.buffer_writing || record.buffer_at >= record.buffer_fill) {
    if (!buffer_fill_up(index)) return -1;
  }
  uint8_t byte = record.buffer[record.buffer_at];
  if (byte == CTRL_Z && record.mode == FILE_MODE_INPUT) return -1;
  return byte;
}

void file_record_byte_skip(int32_t index) {
  FileRecord& record = FileRecordTable.records[index];
  if (record.buffer_at < record.buffer_fill) {
    ++record.buffer_at;
    ++record.position;
  }
}

int32_t file_record_for_statement(int32_t file_number) {
  int32_t index = file_record_of(file_number);
  if (index < 0) error_raise(52);
  return index;
}

void file_write_bytes(int32_t file_number, const uint8_t* bytes, int32_t length) {
  if (error_pending() || length < 0) return;
  int32_t index = file_record_for_statement(file_number);
  if (index < 0) return;
  const FileRecord& record = FileRecordTable.records[index];
  if (record.mode != FILE_MODE_OUTPUT && record.mode != FILE_MODE_BINARY) {
    error_raise(54);
    return;
  }
  if (!record.writable) {
    error_raise(75);
    return;
  }
  if (length > 0) file_record_write(index, bytes, length);
}

void file_flush_all() {
  for (int32_t n = 1; n <= FileNumberTable.size; ++n) {
    int32_t index = FileNumberTable.entries[n];
    if (index >= 0) buffer_write_out(index);
  }
}
