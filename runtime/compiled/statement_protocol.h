// The frame every compiled statement follows: the label prologue, the event test and the
// epilogue. They run at every statement, so their fast path (nothing pending) is inline here
// where the compiled program sees it; the servicing itself is out of line.
#pragma once

#include "runtime/protocol/protocol.h"
#include "runtime/strings/strings.h"
#include "runtime/util/shared_word.h"

#include <cstdint>

// The temporary-string mark taken at entry; every statement's sweep releases down to it.
// Program thread only.
extern uint32_t TempMark;

// The rare paths, taken only when EventFlag is set: service the events with the statement's
// source line. The label prologue's clears RetryStatement (its statement has not started);
// the event test's returns true when the statement must be run again or go to the
// program's error handler (the program tells which: error_handler_taken).
void program_label_service(int32_t source_line);
bool program_event_service(int32_t source_line);

// The three below are forced inline: the compiler otherwise keeps some calls in a program as
// long as a whole dialogue, and the call is what the fast path must not cost.

// Label prologue of a statement that carries a line-number label.
[[gnu::always_inline]] inline void program_label(double label, int32_t source_line) {
  LastLineLabel = label;
  if (load_acquire(EventFlag) != 0) [[unlikely]]
    program_label_service(source_line);
}

// The prologue of a statement that carries an alphanumeric label: the event test alone (only
// a line number is what ERL reports).
[[gnu::always_inline]] inline void program_label_event(int32_t source_line) {
  if (load_acquire(EventFlag) != 0) [[unlikely]]
    program_label_service(source_line);
}

// The event test of an epilogue without the sweep (the THEN branch of an IF begins with it).
// True when the statement must be run again.
[[gnu::always_inline]] inline bool program_event_test(int32_t source_line) {
  if (load_acquire(EventFlag) == 0) [[likely]]
    return false;
  return program_event_service(source_line);
}

// Statement epilogue: releases the statement's temporaries and services pending events.
// True when the statement must be run again (an error handler asked for RESUME).
[[gnu::always_inline]] inline bool program_statement_end(int32_t source_line) {
  string_release_temporaries(TempMark, 0);
  return program_event_test(source_line);
}
