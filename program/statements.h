// Compiled forms of the program's statements that are more than one run-time call: the
// calling sequences the translator emits, kept here so that each appears once.
#pragma once

#include <cstdint>

struct BasicString;

// INPUT of one variable: the prompt (none when null) and "? ", entry 1 of the call block,
// the line editor with the new-line flag 1; parks the program thread when the run-time
// stopped while the editor waited. `variable` is the BasicString of a string variable or
// the storage of a numeric one; `type_code` as the call block takes it.
void program_input(BasicString* prompt, void* variable, uint32_t type_code);
