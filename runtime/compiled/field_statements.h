// FIELD, LSET, RSET, and GET and PUT of a RANDOM file's record buffer. FIELD ties string
// variables to slices of the buffer of a file number; GET fills the buffer from a record,
// PUT writes it as one; LSET and RSET set a string's characters without changing its length.
// A tied variable assigned by LET (or INPUT, READ, SWAP) gets characters of its own again.
// Program thread only; each returns at once while an error is pending.
#pragma once

#include "runtime/strings/strings.h"

#include <cstdint>

// FIELD #n, widths(0) AS variables(0), ...: error 52 (not open), 54 (not RANDOM), 5 (a
// width outside 0..32767), 50 (FIELD overflow: the widths pass the record length).
void program_field(int32_t file_number, int32_t count, const int32_t* widths, BasicString* const* variables);
// GET #n [, record] and PUT #n [, record] without a variable: the whole record buffer.
void program_file_get_buffer(int32_t file_number, int64_t position, bool position_given);
void program_file_put_buffer(int32_t file_number, int64_t position, bool position_given);
// LSET target = value (left-justified) and RSET (right-justified): the value cut to the
// target's length, or padded with spaces. The value is consumed.
void program_lset(BasicString* target, BasicString* value);
void program_rset(BasicString* target, BasicString* value);
