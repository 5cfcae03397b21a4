// Compiled forms of statements that take more than one run-time call: the calling sequences
// basc emits, kept here so that each appears once. The statement's epilogue (the sweep and
// the event test) follows each of them.
#pragma once

#include "runtime/strings/strings.h"

#include <cstddef>
#include <cstdint>

// The entry steps every compiled program runs each time it is entered, before its own: the
// floating-point unit's extended precision (once per process) and the handler of
// floating-point exceptions.
void program_prepare();

// A string literal of the program as a borrowed temporary (its length known here).
template <size_t N>
inline BasicString* program_literal(const char (&text)[N]) {
  return string_from_bytes(text, int32_t(N - 1));
}

// One PRINT item: fitted to the line and printed from its own characters; a temporary item
// is consumed. False when an error is pending, so that the statement skips its remaining
// items.
bool program_print_item(BasicString* item);
// Ends a PRINT line.
void program_print_end();

// INPUT of one variable: the prompt (none when null) and "? ", entry 1 of the call block,
// the line editor with the new-line flag 1; parks the program thread when the run-time
// stopped while the editor waited. `variable` is the BasicString of a string variable or
// the storage of a numeric one; `type_code` as the call block takes it.
void program_input(BasicString* prompt, void* variable, uint32_t type_code);

// PRINT's comma, TAB(n) and SPC(n) between items; false when an error is pending, so that
// the statement skips the rest of its items.
bool program_print_comma();
bool program_print_tab(int32_t column);
bool program_print_spc(int32_t count);

// INPUT in its other forms: the prompt (none when null), then "? " when `question` is 1;
// the program fills entries 1 to count of the call block and reads them with the new-line
// flag; the program thread parks when the run-time stopped while the editor waited.
void program_input_prompt(BasicString* prompt, int32_t question);
void program_input_read(int32_t count, uint8_t newline);

// SLEEP: the wait, then the park that a stop during it asks for.
void program_sleep(int32_t seconds, bool given);

// CLEAR's part beyond the variables (which the program resets itself): the files closed, the
// GOSUB stack emptied, the key traps and the timer trap off and without handlers, and no
// trap counted as being delivered.
void program_clear_state();

// SYSTEM: ends the program at once, without END's "Press any key to continue".
[[noreturn]] void program_system();

// RANDOMIZE without a number: asks for the seed as BASIC does, then seeds the generator.
void program_randomize_prompt();
