// The dialogue program, translated from BASIC.
#pragma once

#include "program/statement_protocol.h"
#include "runtime/strings/strings.h"

#include <cstddef>
#include <cstdint>

// The compiled program; runs on ProgramThread and never returns.
void run_program(int32_t unused);

// Program variables (program thread only), created on the first entry and kept for the run.
extern BasicString* NameStr;  // name$
extern BasicString* SStr;     // s$
extern BasicString* AStr;     // a$
extern float* NValue;         // n, a SINGLE on the scratch stack

// The entry steps of run_program: takes the mark and creates the variables that do not
// exist yet; entered for an error handler (this program has none) it ends the process with
// exit code 99; otherwise it receives a CHAIN hand-over when the command line announces one.
void program_enter();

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
