// Where an open file stands: LOF, LOC, the SEEK function and statement, and the mode and
// record length that the compiled GET and PUT of variables ask for.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

namespace {

// LOC and SEEK of sequential files count in these.
constexpr int64_t SEQUENTIAL_BLOCK = 128;

// Returns -1 without looking the number up while an error is pending, so every function below
// answers 0 or does nothing until that error is handled.
int32_t record_for_position(int32_t file_number) {
  if (error_pending()) return -1;
  return file_record_for_statement(file_number);
}

}  // namespace

int64_t file_length(int32_t file_number) {
  int32_t index = record_for_position(file_number);
  // The record is settled before its size is asked for; a negative size from the platform raises
  // the read error for its last fault and gives 0.
  if (index < 0 || !file_record_settle(index)) return 0;
  int64_t size = platform_file_size(FileRecordTable.handles[index]);
  if (size < 0) {
    error_raise(file_error_of_read(platform_file_last_fault()));
    return 0;
  }
  return size;
}

int64_t file_loc(int32_t file_number) {
  int32_t index = record_for_position(file_number);
  if (index < 0) return 0;
  const FileRecord& record = FileRecordTable.records[index];
  switch (record.mode) {
    // A count of whole records passed: position 250 with record length 100 gives 2.
    case FILE_MODE_RANDOM: return record.position / record.record_length;
    case FILE_MODE_BINARY: return record.position;
    case FILE_MODE_INPUT:
      // The older dialect rounds up: position 129 gives 2 here and 1 below, and position 0 gives 0
      // in both.
      if (FileOldDialect) return (record.position + SEQUENTIAL_BLOCK - 1) / SEQUENTIAL_BLOCK;
      return record.position / SEQUENTIAL_BLOCK;
    default: return record.position / SEQUENTIAL_BLOCK;
  }
}

int64_t file_seek_get(int32_t file_number) {
  int32_t index = record_for_position(file_number);
  if (index < 0) return 0;
  const FileRecord& record = FileRecordTable.records[index];
  // SEEK counts from 1: a RANDOM position 200 with length 100 gives record 3; other modes give the
  // byte position plus 1.
  if (record.mode == FILE_MODE_RANDOM) return record.position / record.record_length + 1;
  return record.position + 1;
}

void file_seek_set(int32_t file_number, int64_t place) {
  int32_t index = record_for_position(file_number);
  if (index < 0) return;
  if (place < 1) {
    error_raise(63);
    return;
  }
  FileRecord& record = FileRecordTable.records[index];
  int64_t at = place - 1;
  // For RANDOM, place 3 with record length 100 seeks byte 200; an overflowing product raises 63
  // before anything moves.
  if (record.mode == FILE_MODE_RANDOM && __builtin_mul_overflow(place - 1, record.record_length, &at)) {
    error_raise(63);
    return;
  }
  if (!file_record_settle(index)) return;
  if (platform_file_seek(FileRecordTable.handles[index], at) < 0) {
    error_raise(63);
    return;
  }
  // The position changes only after the platform seek succeeded, and a seek clears the end-of-file
  // flag.
  record.position = at;
  record.at_end = 0;
}

int64_t file_record_length(int32_t file_number) {
  // Unlike the functions above, these ask file_record_of directly, with no pending-error check; an
  // unbound number gives 0.
  int32_t index = file_record_of(file_number);
  if (index < 0) return 0;
  const FileRecord& record = FileRecordTable.records[index];
  return record.mode == FILE_MODE_RANDOM ? record.record_length : 0;
}

int32_t file_mode(int32_t file_number) {
  int32_t index = file_record_of(file_number);
  return index < 0 ? 0 : FileRecordTable.records[index].mode;
}
