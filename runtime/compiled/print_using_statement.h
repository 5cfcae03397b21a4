// PRINT USING on the screen and PRINT # USING to a file: the calling sequence basc emits walks the format once per
// statement, one call per item, reusing the format from its start when items remain.
#pragma once

#include "runtime/strings/strings.h"

#include <cstdint>

// Starts the statement with its format, which is copied (a temporary is consumed). A format
// without any field is error 5. False when an error is pending, so that the statement skips
// its items.
bool program_using_begin(BasicString* format);
// The same for PRINT #file_number, USING: the items that follow go to the file.
bool program_file_using_begin(int32_t file_number, BasicString* format);

// One item: the literal text up to the next field, then the item in that field. A number in
// a string field, or a string in a number field, is error 13; a number field of more than
// 24 digits is error 5. `significant` is the item's decimal digits (7 for SINGLE, 16 for
// the others). A temporary string is consumed. False when an error is pending.
bool program_using_number(double value, int32_t significant);
bool program_using_string(BasicString* item);

// Ends the statement: the literal text up to the next field, then a new line unless the
// statement ended in `;` or `,`.
void program_using_end(bool newline);
