// The file-number table and the file records: binding numbers to records, taking and
// releasing records, FREEFILE. What is allocated here lives until the process ends.
#include "runtime/files/files_internal.h"

#include "runtime/errors/errors.h"
#include "runtime/util/shared_word.h"

#include <cstdlib>
#include <cstring>

FileNumberTableRecord FileNumberTable = {nullptr, 0, -1};
FileRecordTableRecord FileRecordTable = {nullptr, nullptr, 0, 0};
FreeFileRecordsRecord FreeFileRecords = {nullptr, 0, 0};
int64_t FileSerialCounter = 0;
uint8_t FileOldDialect = 0;

namespace {

// Out of memory while growing the number table, and the record table (critical).
constexpr int32_t ERROR_NUMBER_TABLE_MEMORY = 505;
constexpr int32_t ERROR_RECORD_TABLE_MEMORY = 506;

// Makes the table cover numbers up to n (n <= FILE_NUMBER_LIMIT); new entries are free.
void number_table_grow(int32_t n) {
  FileNumberTableRecord& table = FileNumberTable;
  if (n <= table.size) return;
  if (n > table.capacity) {
    int64_t capacity = 2 * int64_t(table.capacity) + 1;
    if (capacity < n) capacity = n;
    if (capacity > FILE_NUMBER_LIMIT) capacity = FILE_NUMBER_LIMIT;
    void* grown = std::realloc(table.entries, size_t(capacity + 1) * sizeof(int32_t));
    if (grown == nullptr) error_critical(ERROR_NUMBER_TABLE_MEMORY);
    table.entries = static_cast<int32_t*>(grown);
    if (table.capacity < 0) table.entries[0] = -1;  // never used
    table.capacity = int32_t(capacity);
  }
  for (int32_t i = table.size + 1; i <= n; ++i) table.entries[i] = -1;
  table.size = n;
}

// Grows records, handles and the free-index stack together, so that releasing a record
// never needs memory.
void record_table_grow() {
  FileRecordTableRecord& table = FileRecordTable;
  int32_t capacity = 2 * table.capacity + 1;
  void* records = std::realloc(table.records, size_t(capacity) * sizeof(FileRecord));
  if (records == nullptr) error_critical(ERROR_RECORD_TABLE_MEMORY);
  table.records = static_cast<FileRecord*>(records);
  void* handles = std::realloc(table.handles, size_t(capacity) * sizeof(PlatformFile));
  if (handles == nullptr) error_critical(ERROR_RECORD_TABLE_MEMORY);
  table.handles = static_cast<PlatformFile*>(handles);
  void* indices = std::realloc(FreeFileRecords.indices, size_t(capacity) * sizeof(int32_t));
  if (indices == nullptr) error_critical(ERROR_RECORD_TABLE_MEMORY);
  FreeFileRecords.indices = static_cast<int32_t*>(indices);
  FreeFileRecords.capacity = capacity;
  table.capacity = capacity;
}

}  // namespace

void memory_block_set(MemoryBlock* block, void* address, int32_t length) {
  block->address = int64_t(reinterpret_cast<intptr_t>(address));
  block->length = length < 0 ? 0 : length;
}

int32_t file_number_state(int32_t file_number) {
  if (error_pending()) return 0;
  if (file_number < 1 || file_number > FILE_NUMBER_LIMIT) return -2;
  number_table_grow(file_number);
  return FileNumberTable.entries[file_number] == -1 ? 0 : 1;
}

int32_t file_freefile() {
  if (error_pending()) return 0;
  for (int32_t n = 1; n <= FileNumberTable.size; ++n)
    if (FileNumberTable.entries[n] == -1) return n;
  return FileNumberTable.size + 1;
}

int32_t file_record_of(int32_t file_number) {
  if (file_number < 1 || file_number > FileNumberTable.size) return -1;
  return FileNumberTable.entries[file_number];
}

int32_t file_record_take() {
  FileRecordTableRecord& table = FileRecordTable;
  int32_t index;
  if (FreeFileRecords.count > 0) {
    index = FreeFileRecords.indices[--FreeFileRecords.count];
  } else {
    if (table.count == table.capacity) record_table_grow();
    index = table.count++;
  }
  FileRecord& record = table.records[index];
  std::memset(&record, 0, sizeof record);
  table.handles[index] = PLATFORM_FILE_NONE;
  record.serial = ++FileSerialCounter;
  record.open = 1;
  return index;
}

void file_record_release(int32_t index) {
  FileRecord& record = FileRecordTable.records[index];
  // Closing never reports an error: CLOSE has written the buffer out already, and the
  // shutdown writes out what it can.
  if (record.buffer_writing && record.buffer_fill > 0)
    platform_file_write(FileRecordTable.handles[index], record.buffer, record.buffer_fill);
  if (FileOldDialect && record.mode == FILE_MODE_OUTPUT) {
    const uint8_t ctrl_z = 26;
    platform_file_write(FileRecordTable.handles[index], &ctrl_z, 1);
  }
  std::free(record.buffer);
  std::free(record.record_buffer);
  platform_file_close(FileRecordTable.handles[index]);
  FileRecordTable.handles[index] = PLATFORM_FILE_NONE;
  if (record.file_number >= 1 && record.file_number <= FileNumberTable.size)
    FileNumberTable.entries[record.file_number] = -1;
  std::memset(&record, 0, sizeof record);
  FreeFileRecords.indices[FreeFileRecords.count++] = index;
}
