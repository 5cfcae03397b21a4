// INPUT internals shared by the files of the editor and its tests: the editor's state, the
// field splitter, the per-type field checks and the line check. Program thread only.
#pragma once

#include "runtime/input/input.h"
#include "runtime/screen/screen.h"

#include <cstdint>

// The typed line holds at most this many characters.
constexpr int32_t INPUT_LINE_MAX = 255;

// The state of the running INPUT statement. Only one INPUT runs at a time (on the program
// thread), so it lives here rather than on the stack, where tests and benchmarks can see it.
struct InputEditorState {
  int32_t count;                           // variables in the call block
  uint8_t line_mode;                       // LINE INPUT: commas and quotes are ordinary
  uint8_t newline;                         // the new-line flag
  uint8_t working[INPUT_LINE_MAX + 1];     // the line being checked
  int32_t working_length;
  uint8_t accepted[INPUT_LINE_MAX + 1];    // the last line that passed the checks
  int32_t accepted_length;
  int32_t tab_pending;                     // TAB spaces still to arrive
  uint8_t cursor_drawn;                    // pixel pages: the editor's cursor is on screen
  // Saved at entry.
  int32_t saved_auto_display;
  int32_t saved_read_page;                 // handle
  int32_t edited_page;                     // handle of the WritePage being edited
  int32_t entry_image;                     // copy of the page at entry
  int32_t scratch_image;                   // where a refused line is redrawn
  int16_t saved_column;
  int16_t saved_row;
  uint8_t saved_pending_newline;
  uint8_t saved_cursor_visible;
  uint32_t temp_mark;
};
extern InputEditorState InputEditor;

// Where the two working copies of the page are made (the page as it was at entry, and the
// one a refused line is redrawn on): kept from one INPUT to the next.
extern ImageCopyStorage InputEntryStorage;
extern ImageCopyStorage InputScratchStorage;

// ---- Fields --------------------------------------------------------------------------------
// The last field of a line: its number (1-based) and where its characters lie in the line
// (quotes around a field are not part of it). `refused` when the line has more fields than
// variables or a character other than a comma follows a closing quote.
struct FieldSplit {
  bool refused;
  int32_t field;
  int32_t start;
  int32_t length;
};
FieldSplit input_fields_split(const uint8_t* line, int32_t length, int32_t count,
                              bool line_mode);

// Checks field `text` against the type of variable `index` of the call block and, when it
// passes, stores its value there. False when the field is refused (a floating-point
// variable may then hold 0 until the shortened line is checked again).
bool input_field_store(int32_t index, const uint8_t* text, int32_t length);

// The floating-point checks of one field, by the variable's size in bits (32, 64 or 256);
// true when the field may stand. Pure.
bool input_float_syntax_valid(const uint8_t* text, int32_t length, int32_t bits);
// Stores a floating-point field into `variable` (checks included); false when refused.
bool input_float_store(void* variable, uint32_t type, const uint8_t* text, int32_t length);

// Checks the working line: splits it, checks and stores its last field, and on success
// makes it the accepted line. False when the line is refused.
bool input_line_check();

// Entry's clearing of variables 1..count: fixed-length strings to spaces, other strings
// empty, the size / 8 first bytes of every numeric variable without INPUT_TYPE_NO_STORE to 0.
void input_variables_clear(int32_t count);
