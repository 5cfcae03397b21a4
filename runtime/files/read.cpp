// Reading open files: GET # for BINARY and RANDOM files and the raw read at a byte
// position. A short read is the end of the file, never an error: the rest is zeros.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

#include <cstring>

namespace {

// The record index for a statement on file number n, or -1 with the error raised.
// Negative numbers are connection handles; there are none.
int32_t record_for_reading(int32_t file_number) {
  if (file_number < 0) {
    error_raise(258);
    return -1;
  }
  int32_t index = file_record_of(file_number);
  if (index < 0) error_raise(52);
  return index;
}

}  // namespace

void file_record_read(int32_t index, int64_t position, uint8_t* buffer, int64_t count) {
  if (!file_record_settle(index)) return;
  FileRecord& record = FileRecordTable.records[index];
  PlatformFile handle = FileRecordTable.handles[index];
  if (position != -1) {
    if (position < 0) {
      error_raise(5);
      return;
    }
    if (platform_file_seek(handle, position) < 0) {
      error_raise(54);
      return;
    }
    record.position = position;
  }
  bool failed = false;
  int64_t got = platform_file_read(handle, buffer, count, &failed);
  record.position += got;
  if (failed) {
    error_raise(file_error_of_read(platform_file_last_fault()));
    return;
  }
  record.at_end = got < count;
  if (got < count) std::memset(buffer + got, 0, size_t(count - got));
}

void file_get(int32_t file_number, int64_t position, const MemoryBlock* block,
              int32_t position_given) {
  if (error_pending()) return;
  int32_t index = record_for_reading(file_number);
  if (index < 0) return;
  FileRecord& record = FileRecordTable.records[index];
  if (record.mode == FILE_MODE_INPUT || record.mode == FILE_MODE_OUTPUT) {
    error_raise(54);
    return;
  }
  if (!record.readable) {
    error_raise(75);
    return;
  }
  int64_t at = -1;
  if (position_given) {
    if (position < 1) {
      error_raise(63);
      return;
    }
    at = position - 1;
  }
  uint8_t* buffer = block ? reinterpret_cast<uint8_t*>(intptr_t(block->address)) : nullptr;
  int32_t length = block && block->length > 0 ? block->length : 0;
  if (block == nullptr || (buffer == nullptr && length > 0)) {
    error_raise(5);
    return;
  }
  if (record.mode == FILE_MODE_RANDOM) {
    if (length > record.record_length) {
      error_raise(59);
      return;
    }
    if (position_given && __builtin_mul_overflow(position - 1, record.record_length, &at)) {
      error_raise(63);
      return;
    }
  }
  int64_t start = at == -1 ? record.position : at;
  file_record_read(index, at, buffer, length);
  if (error_pending()) return;
  // A block shorter than the record still moves on by one whole record.
  if (record.mode == FILE_MODE_RANDOM && length < record.record_length) {
    int64_t next = 0;
    if (__builtin_add_overflow(start, record.record_length, &next) ||
        platform_file_seek(FileRecordTable.handles[index], next) < 0) {
      error_raise(54);
      return;
    }
    record.position = next;
  }
}

void file_read_at(int32_t file_number, int64_t position, void* buffer, int64_t count) {
  if (error_pending()) return;
  int32_t index = record_for_reading(file_number);
  if (index < 0) return;
  if (!FileRecordTable.records[index].readable) {
    error_raise(75);
    return;
  }
  if (count < 0 || (buffer == nullptr && count > 0)) {
    error_raise(5);
    return;
  }
  file_record_read(index, position, static_cast<uint8_t*>(buffer), count);
}
