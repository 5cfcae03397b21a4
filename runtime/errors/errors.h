// BASIC errors: error numbers and their messages, the pending error of the running
// statement, the "Unhandled Error #" dialog, critical errors, and the alert boxes.
#pragma once

#include "runtime/util/shared_word.h"

#include <atomic>
#include <cstdint>

// THREADING: non-critical errors are raised by statements on the program thread; a critical
// error may be raised on any thread and ends the process there. PendingError is stored
// (release) before EventFlag, so service_events sees the number once it sees the flag.
//
// Writer: error_raise (program thread; any thread may, and moves it from 0 only, by
// compare-exchange, so the first error wins); cleared by error_report (program thread).
// procedure_unwind_begin and procedure_unwind_end (program thread) set it to
// PROCEDURE_UNWIND_PENDING and back to 0 while a RESUME leaves procedures' frames.
// Readers: every statement-level operation (program thread), through error_pending().
// 0 = no error pending.
extern std::atomic<int32_t> PendingError;

// The test every statement-level operation makes first: true while an error is pending, and
// then the operation does nothing. Acquire: the raiser's writes before the number are seen.
inline bool error_pending() { return load_acquire(PendingError) != 0; }

// ON ERROR state; only the program thread touches it (runtime/compiled/error_handling.h).
extern int32_t ErrorHandlerActive;  // ON ERROR GOTO is in force
extern int32_t InErrorHandler;      // a handler runs and has not resumed
extern int32_t ErrValue;            // ERR
extern double ErlValue;             // ERL
// Program thread only. Non-zero: the next dialog shows this source line rather than the
// servicing statement's (ON ERROR GOTO 0 in a handler reports its error where it happened).
// Cleared by error_report.
extern int32_t ErrorLineKept;
// Program thread only. Non-zero: the pending error goes to the dialog even with a handler
// on (GW-BASIC's RESUME without error). Cleared by error_report.
extern int32_t ErrorBypassesHandler;

// The message of an error number, or "Unprintable error" for one without a message.
const char* error_message(int32_t number);

// Records `number` as the statement's error and sets EventFlag; returns the number now
// pending (an earlier error wins). 0 and negative numbers become 5. A critical number is
// handed to error_critical and does not return; code that knows its number is critical
// calls error_critical itself, so that the compiler knows too.
int32_t error_raise(int32_t number);

// The critical errors (11, 256-263, 270, 271, 502-518): shows the number's box and ends the
// process with exit code 0, whatever is pending. Any thread may call it. A number without a
// critical box gets "Critical Error" and its ordinary message, so the call never returns.
[[noreturn]] void error_critical(int32_t number);

// As error_raise, for an error that is never critical: the ERROR statement's number, and
// a division by zero where the dialect lets a handler catch it.
int32_t error_raise_trappable(int32_t number);

// The error service at a statement's end (program thread): shows the dialog for
// PendingError at ErrorSourceLine. Yes clears the error and returns; No parks the program
// thread and asks the run-time to close. Errors 300-313 end the process after an OK box.
void error_report();

// What the run-time does when one of its item lists cannot grow (list_new answered null,
// or list_add or list_remove answered with `failure`): a missing block shows two "Alert"
// boxes, the message and the list's slot size; anything else is the critical "Out of
// memory" (257). Either way the process ends with exit code 0.
struct ItemList;
enum ListFailure : int32_t;
[[noreturn]] void error_list_failed(const ItemList* list, ListFailure failure);

// Message boxes for every subsystem: the platform's box with no owner window.
int32_t show_message_box(void* owner, const char* text, const char* caption, uint32_t type);
void show_alert(const char* text);         // caption "Alert", OK button
void show_alert_number(int32_t number);    // the number in decimal in an "Alert" box
