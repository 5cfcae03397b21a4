// The file statements as basc calls them: PRINT #'s items (zones and TAB kept per file),
// WRITE (to a file or the screen), INPUT # and LINE INPUT # into variables, INPUT$ from a
// file, and GET and PUT of plain variables. Each returns at once while an error is pending;
// the item calls return false then, so that a statement skips its remaining items.
#pragma once

#include "runtime/strings/strings.h"

#include <cstdint>

// OPEN mode$, #n, name [, length]: the mode's first letter, O, I, A, R or B in either case
// (any other: error 54). The strings are only read.
void program_open_short(BasicString* mode, int32_t file_number, BasicString* name, int64_t record_length,
                        int32_t record_length_given);
// CLOSE #n of one number: a number below 1 is error 52, one that is not open nothing.
void program_close(int32_t file_number);

// PRINT #n items: as on the screen, without wrapping; lines end in CR LF. A temporary item
// is consumed.
bool program_file_print_item(int32_t file_number, BasicString* item);
bool program_file_print_comma(int32_t file_number);
bool program_file_print_tab(int32_t file_number, int32_t column);
bool program_file_print_spc(int32_t file_number, int32_t count);
void program_file_print_end(int32_t file_number);

// WRITE's items: a string quoted, a number's text (as PRINT makes it) without its blanks, commas between
// them, CR LF after the last. `to_file` false writes to the screen (the number is unused).
constexpr int32_t WRITE_QUOTED = 1;  // a string item
constexpr int32_t WRITE_LAST = 2;    // the line ends after it
bool program_write_item(bool to_file, int32_t file_number, BasicString* item, int32_t how);
// WRITE with no items: an empty line.
void program_write_end(bool to_file, int32_t file_number);

// INPUT #n of one variable (`type_code` as for INPUT: INPUT_STRING, INPUT_INTEGER, ...):
// a string variable's descriptor or a number's storage. A number's text that does not
// fit its type is error 6.
void program_file_input(int32_t file_number, void* variable, uint32_t type_code);
// LINE INPUT #n into a string variable.
void program_file_line_input(int32_t file_number, BasicString* variable);
// INPUT$(count, #n): a new temporary.
BasicString* program_file_input_chars(int32_t count, int32_t file_number);

// GET and PUT of a numeric variable: its bytes in their PC sizes (2, 4, 4, 8).
void program_file_get(int32_t file_number, int64_t position, bool position_given, void* variable,
                      int32_t size);
void program_file_put(int32_t file_number, int64_t position, bool position_given, const void* variable,
                      int32_t size);
// GET and PUT of a string variable: BINARY as many bytes as the string is long; RANDOM a
// 2-byte length, then the characters.
void program_file_get_string(int32_t file_number, int64_t position, bool position_given,
                             BasicString* variable);
void program_file_put_string(int32_t file_number, int64_t position, bool position_given,
                             BasicString* value);
