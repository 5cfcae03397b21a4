// PUT # for BINARY and RANDOM files: a block of bytes at a byte or record position,
// written straight to the handle once the buffer is settled.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

#include <cstring>

void file_put(int32_t file_number, int64_t position, const MemoryBlock* block,
              int32_t position_given) {
  if (error_pending()) return;
  int32_t index = file_record_for_statement(file_number);
  if (index < 0) return;
  FileRecord& record = FileRecordTable.records[index];
  if (record.mode == FILE_MODE_INPUT || record.mode == FILE_MODE_OUTPUT) {
    error_raise(54);
    return;
  }
  if (!record.writable) {
    error_raise(75);
    return;
  }
  const uint8_t* bytes = block ? reinterpret_cast<const uint8_t*>(intptr_t(block->address)) : nullptr;
  int32_t length = block && block->length > 0 ? block->length : 0;
  // A missing block, or a null address with a positive length, raises 5; a zero length with a null
  // address is allowed.
  if (block == nullptr || (bytes == nullptr && length > 0)) {
    error_raise(5);
    return;
  }
  // Without a position the write goes to the current byte; a given position counts from 1.
  int64_t at = record.position;
  if (position_given) {
    if (position < 1) {
      error_raise(63);
      return;
    }
    at = position - 1;
  }
  const uint8_t* out = bytes;
  int64_t count = length;
  if (record.mode == FILE_MODE_RANDOM) {
    // A block longer than one record raises 59 rather than spilling into the next record.
    if (length > record.record_length) {
      error_raise(59);
      return;
    }
    // The record number is turned into a byte offset: position 3 with record length 64 writes at
    // byte 128.
    if (position_given && __builtin_mul_overflow(position - 1, record.record_length, &at)) {
      error_raise(63);
      return;
    }
    // A whole record: the block, then zeros.
    std::memset(record.record_buffer, 0, size_t(record.record_length));
    // The record buffer is zeroed, then the block is copied in, so a 10-byte block in a 64-byte
    // record writes 64 bytes, 54 of them zeros.
    if (length > 0) std::memcpy(record.record_buffer, bytes, size_t(length));
    out = record.record_buffer;
    count = record.record_length;
  }
  // The buffer is settled before the seek, so the write goes straight to the handle at the chosen
  // place.
  if (!file_record_settle(index)) return;
  if (platform_file_seek(FileRecordTable.handles[index], at) < 0) {
    error_raise(63);
    return;
  }
  record.position = at;
  int64_t put = platform_file_write(FileRecordTable.handles[index], out, count);
  // The position moves by the bytes actually written, so after a short write it stands where the
  // writing stopped.
  record.position += put;
  if (put < count) error_raise(file_error_of_write(platform_file_last_fault()));
}
