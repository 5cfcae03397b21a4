// Records and fixed-length strings as compiled programs use them: the storage of a
// fixed-length string variable, the bytes of a record's fields in a file, and GET and PUT
// of a fixed-length string (its characters only, in RANDOM files too). Program thread only.
#pragma once

#include "runtime/strings/strings.h"

#include <cstdint>
#include <cstring>

// An element of an array of fixed-length strings: its characters.
template <int32_t N>
struct FixedChars {
  uint8_t chars[N];
};

// A fixed-length string variable of `length` characters, all zero bytes (as a record's
// memory starts); storage from the scratch stack, kept for the run.
BasicString* program_fixed_new(int32_t length);
// CLEAR of a fixed-length string: its characters zero bytes again.
void program_fixed_clear(BasicString* s);

// A field's bytes as a file holds them (numbers little-endian, as in memory here).
inline void record_bytes_out(uint8_t* out, const void* field, size_t size) { std::memcpy(out, field, size); }
inline void record_bytes_in(void* field, const uint8_t* in, size_t size) { std::memcpy(field, in, size); }

// GET and PUT of a fixed-length string: exactly its characters (a RANDOM record longer
// than the file's record length is error 59, as for every GET and PUT).
void program_file_get_fixed(int32_t file_number, int64_t position, bool position_given, BasicString* s);
void program_file_put_fixed(int32_t file_number, int64_t position, bool position_given, BasicString* s);
