// Files by number: the file-number table, the records of open files, and the statements
// that open, read, close and delete them (FREEFILE, OPEN, GET #, CLOSE, KILL).
// THREADING: only the program thread uses these, and at shutdown the main-loop thread
// once the program thread has parked; never both at once, so there are no locks.
#pragma once

#include "runtime/util/item_list.h"

#include <cstdint>
#include <string>

#include "runtime/platform/platform_files.h"

struct BasicString;

// File modes as OPEN gives them (APPEND is kept as OUTPUT once open).
constexpr uint8_t FILE_MODE_RANDOM = 1;
constexpr uint8_t FILE_MODE_BINARY = 2;
constexpr uint8_t FILE_MODE_INPUT = 3;
constexpr uint8_t FILE_MODE_OUTPUT = 4;
constexpr uint8_t FILE_MODE_APPEND = 5;

// OPEN's ACCESS clause.
constexpr int32_t FILE_ACCESS_NONE = 0;
constexpr int32_t FILE_ACCESS_READ_WRITE = 1;
constexpr int32_t FILE_ACCESS_READ = 2;
constexpr int32_t FILE_ACCESS_WRITE = 3;
// OPEN's lock clause.
constexpr int32_t FILE_LOCK_NONE = 0;
constexpr int32_t FILE_LOCK_SHARED = 1;
constexpr int32_t FILE_LOCK_READ_WRITE = 2;
constexpr int32_t FILE_LOCK_READ = 3;
constexpr int32_t FILE_LOCK_WRITE = 4;

constexpr int64_t FILE_RECORD_LENGTH_DEFAULT = 128;
// The largest file number a program may use. The table of numbers holds an entry for every
// number up to the largest one used, so a stray huge number would otherwise claim gigabytes.
constexpr int32_t FILE_NUMBER_LIMIT = 1048575;

// The BASIC state of one open file. Fields kept by the statements that are not built here
// (FIELD, serial ports) are absent.
struct FileRecord {
  int64_t serial;         // from a counter incremented for every record taken
  uint8_t open;           // 1 while in use
  uint8_t readable;
  uint8_t writable;
  uint8_t lock_read;      // other openers may not read
  uint8_t lock_write;     // other openers may not write
  int64_t position;       // next byte to read or write; equals the handle's file pointer
  uint8_t at_end;         // a read came up short
  int32_t file_number;    // 0 if none
  uint8_t mode;           // FILE_MODE_RANDOM..FILE_MODE_OUTPUT
  int64_t record_length;  // RANDOM only
  uint8_t* record_buffer; // RANDOM only: one record, zero-filled when opened
  // Between the text statements and the handle: bytes waiting to be written, or bytes read
  // ahead. While it holds any, `position` is where the program is, not the handle.
  uint8_t* buffer;         // FILE_BUFFER_SIZE bytes once first used
  int32_t buffer_fill;     // bytes in the buffer
  int32_t buffer_at;       // reading: the next byte to hand out
  uint8_t buffer_writing;  // the buffer holds bytes still to be written
  int32_t column;          // bytes written since the last line end: PRINT #'s zones and TAB
  PlatformFileIdentity identity;  // which file: one open for OUTPUT is not opened again
};
constexpr int32_t FILE_BUFFER_SIZE = 16384;

// Set for programs of the old dialect, whose files opened for OUTPUT or APPEND end in a
// Ctrl+Z once closed, and whose LOC counts the blocks an INPUT file was read in. THREADING: written by the program thread before its first statement
// (program_prepare); read by CLOSE on the program thread and by the shutdown's close on the
// main-loop thread after the program thread has parked; plain, ordered by the park.
extern uint8_t FileOldDialect;

// Entry n holds the index of the record bound to file number n, or -1 when n is free.
// Entry 0 is never used. Grows to the largest number checked, never shrinks.
struct FileNumberTableRecord {
  int32_t* entries;   // size + 1 entries
  int32_t size;       // the largest file number the table covers (0 = empty)
  int32_t capacity;   // entries allocated, less one
};
extern FileNumberTableRecord FileNumberTable;

// Records by index from 0, the system handle of each in a parallel array, and the indices
// released for reuse (last released, first reused). Grows by one record at a time into
// doubling capacity; never shrinks. Record addresses move when it grows: hold indices.
struct FileRecordTableRecord {
  FileRecord* records;
  PlatformFile* handles;
  int32_t count;
  int32_t capacity;
};
extern FileRecordTableRecord FileRecordTable;
struct FreeFileRecordsRecord {
  int32_t* indices;
  int32_t count;
  int32_t capacity;
};
extern FreeFileRecordsRecord FreeFileRecords;
extern int64_t FileSerialCounter;

// A block of memory that a statement reads into: the address as a signed 64-bit number
// (the pointer sign-extended) and a length that is never negative.
struct MemoryBlock {
  int64_t address;
  int32_t length;
};
// Fills a descriptor; a negative length is stored as 0.
void memory_block_set(MemoryBlock* block, void* address, int32_t length);

// Every operation below is statement-level: while PendingError is set it returns at once
// (with 0) and changes nothing. Failures raise the error numbers named with each.

// -2 if n < 1 or beyond FILE_NUMBER_LIMIT; 1 if n is bound; 0 if free (the table is grown
// to n first).
int32_t file_number_state(int32_t file_number);
// FREEFILE: the smallest free number, or the table's size + 1.
int32_t file_freefile();

// OPEN name FOR mode [ACCESS access] [lock] AS #file_number [LEN = record_length].
// mode 0..5 (0 = RANDOM); errors 5, 52, 53, 55, 68, 70, 75, 76.
void file_open(const BasicString* name, int32_t mode, int32_t access, int32_t lock,
               int32_t file_number, int64_t record_length, int32_t record_length_given);
// The same on the name's bytes (any bytes; a zero byte ends the name).
void file_open_bytes(const uint8_t* name, int32_t name_length, int32_t mode, int32_t access,
                     int32_t lock, int32_t file_number, int64_t record_length,
                     int32_t record_length_given);

// GET #file_number, [position], block for BINARY and RANDOM files; position is 1-based.
// A short read fills the rest of the block with zeros and sets at end; no error.
// Errors 5, 52, 54, 59, 63, 70, 75, 258.
void file_get(int32_t file_number, int64_t position, const MemoryBlock* block,
              int32_t position_given);
// Reads `count` bytes at byte `position` (-1 = the current one) into `buffer`; a short read
// as for GET. Errors 5, 52, 54, 70, 75, 258.
void file_read_at(int32_t file_number, int64_t position, void* buffer, int64_t count);

// The network statements' lists, made by start-up in this order: the connection handles
// behind negative file numbers (file number n names index -n - 1), then two more. This
// run-time has no network statements, so they stay empty; CLOSE reads the first.
struct ConnectionRecord {
  int64_t socket;
};
extern ItemList* ConnectionList;
extern ItemList* NetworkHostList;
extern ItemList* NetworkClientList;
void connection_lists_create();

// CLOSE #file_number (one_file set) or CLOSE (every file and connection). Never an error.
void file_close(int32_t file_number, int32_t one_file);

// Every operation below raises 52 for a number that is not open, and 54 for a mode that
// does not allow it; failing writes raise 61 (no room), 70 (refused) or 75.

// Writes the bytes at the file's position through its buffer (OUTPUT, APPEND, BINARY).
void file_write_bytes(int32_t file_number, const uint8_t* bytes, int32_t length);
// Writes whatever the buffers of every open file hold, errors or not: for the end of the
// program, however it ends, so that nothing written is lost.
void file_flush_all();

// INPUT # of one field (INPUT and BINARY files): leading blanks (and, for a number, line
// ends) skipped; a quoted string runs to its closing quote, anything else to a comma or the
// line's end (CR, CR LF or LF), a number also to a blank; blanks and one comma or line end
// after it are taken (what else follows a closing quote is the next field).
// The field's bytes replace `out`. Error 62 when the file ends before the field starts.
void file_input_field(int32_t file_number, bool numeric, std::string& out);
// LINE INPUT #: the bytes up to the line end (CR LF, CR or LF), which is taken. Error 62
// at the end of the file.
void file_line_input(int32_t file_number, std::string& out);
// INPUT$(count, #n): the next `count` bytes (error 62 when fewer are left).
void file_input_bytes(int32_t file_number, int32_t count, std::string& out);

// EOF: -1 when nothing is left to read (INPUT: no byte or Ctrl+Z next; BINARY, RANDOM: the
// last read came up short), else 0. OUTPUT: error 54.
int32_t file_eof(int32_t file_number);
// LOF: the length in bytes.
int64_t file_length(int32_t file_number);
// LOC: RANDOM: the last record read or written; BINARY: the last byte's position;
// INPUT and OUTPUT: the position divided by 128 (in the old dialect, the 128-byte blocks
// an INPUT file has been read into, a block begun counting whole).
int64_t file_loc(int32_t file_number);
// SEEK(n): the next record (RANDOM) or byte (the others) to read or write, from 1.
int64_t file_seek_get(int32_t file_number);
// SEEK #n, place: the next record or byte, from 1 (below 1: error 63).
void file_seek_set(int32_t file_number, int64_t place);

// PUT #n, [place], block for BINARY and RANDOM files, GET's twin: RANDOM writes whole
// records (the block and zeros after it; a block longer than the record is error 59).
void file_put(int32_t file_number, int64_t position, const MemoryBlock* block,
              int32_t position_given);
// The record length of a RANDOM file, 0 for the others (and for a number not open).
int64_t file_record_length(int32_t file_number);
// The mode the number was opened in (FILE_MODE_*), 0 when it is not open.
int32_t file_mode(int32_t file_number);

// NAME old AS new: errors 53 (old missing), 58 (new exists), 55 (old is open), 76, 70.
void file_rename(const BasicString* from, const BasicString* to);
void file_rename_bytes(const uint8_t* from, int32_t from_length, const uint8_t* to,
                       int32_t to_length);

// KILL: deletes every file (not folder) of one folder that matches the name's last part.
// Errors 53 (nothing matched or deleted, or a deletion failed), 55 (a file is in use or
// may not be deleted).
void file_kill(const BasicString* pattern);
void file_kill_bytes(const uint8_t* pattern, int32_t pattern_length);
