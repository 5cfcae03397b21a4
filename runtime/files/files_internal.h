// Shared by the file statements' own sources: taking and releasing records, the reading
// that GET and the raw read share, name copies and the error numbers of platform faults.
#pragma once

#include "runtime/files/files.h"

#include <string>

// A new zero-filled record (reused index first) with the next serial and `open` set.
int32_t file_record_take();
// Frees the record's buffer, closes its handle, unbinds its number and puts the index on
// FreeFileRecords. The index must be in use.
void file_record_release(int32_t index);
// The record index bound to n, or -1 (n < 1, beyond the table, or free).
int32_t file_record_of(int32_t file_number);

// Reads `count` bytes into `buffer` at `position` (-1 = current) for the record: moves the
// position by the bytes read, zero-fills the rest and sets at end on a short read, clears
// at end otherwise. Raises 5 (negative position), 54 (failed move), 70 or 75.
void file_record_read(int32_t index, int64_t position, uint8_t* buffer, int64_t count);

// Brings the handle to the record's position: writes out what waits in the buffer, or drops
// what was read ahead. False (the error raised) when the write failed.
bool file_record_settle(int32_t index);
// Writes through the buffer at the record's position; raises 61, 70 or 75 on failure.
void file_record_write(int32_t index, const uint8_t* bytes, int64_t count);
// The next byte read through the buffer, or -1 at the end (or a failed read, raised).
// INPUT files end at a Ctrl+Z, which is left unread.
int32_t file_record_byte_peek(int32_t index);
void file_record_byte_skip(int32_t index);
// The record index of an open number for a statement, or -1 with 52 raised.
int32_t file_record_for_statement(int32_t file_number);

// The name as the system takes it: the bytes up to the first zero byte, native separators.
std::string file_name_native(const uint8_t* name, int32_t length);

// The BASIC error number that a failed open, read or delete reports for a fault.
int32_t file_error_of_open(PlatformFileFault fault);
int32_t file_error_of_read(PlatformFileFault fault);
int32_t file_error_of_delete(PlatformFileFault fault);
int32_t file_error_of_write(PlatformFileFault fault);
int32_t file_error_of_rename(PlatformFileFault fault);

// Connection handles behind negative file numbers belong to the network statements, which
// this run-time does not have: there are none, so every loop over them is empty.
int32_t file_connection_highest();
void file_connection_close(int32_t index);
