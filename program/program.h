// The dialogue program, translated from BASIC.
#pragma once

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
// The temporary-string mark taken at entry; every statement's sweep releases down to it.
extern uint32_t TempMark;

// The entry steps of run_program: takes the mark and creates the variables that do not
// exist yet; entered for an error handler (this program has none) it ends the process with
// exit code 99; otherwise it receives a CHAIN hand-over when the command line announces one.
void program_enter();

// A string literal of the program as a borrowed temporary (its length known here).
template <size_t N>
inline BasicString* program_literal(const char (&text)[N]) {
  return string_from_bytes(text, int32_t(N - 1));
}

// Label prologue of a statement that carries a line-number label.
void program_label(double label, int32_t source_line);
// The event test of an epilogue without the sweep (the THEN branch of an IF begins with it).
// True when the statement must be run again.
bool program_event_test(int32_t source_line);
// One PRINT item: fitted to the line and printed from its own characters; a temporary item
// is consumed. False when an error is pending, so that the statement skips its remaining
// items.
bool program_print_item(BasicString* item);
// Ends a PRINT line.
void program_print_end();
// Statement epilogue: releases the statement's temporaries and services pending events.
// True when the statement must be run again (an error handler asked for RESUME).
bool program_statement_end(int32_t source_line);
