// Raising and reporting BASIC errors: the sticky PendingError of the running statement,
// the critical errors that end the process, and the "Unhandled Error #" dialog.
#include "runtime/errors/errors.h"
#include "runtime/errors/errors_internal.h"

#include "runtime/platform/platform.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

#include <cstdio>

std::atomic<int32_t> PendingError{0};
int32_t ErrorHandlerActive = 0;
int32_t InErrorHandler = 0;
int32_t ErrValue = 0;
double ErlValue = 0;
int32_t ErrorLineKept = 0;
int32_t ErrorBypassesHandler = 0;

// Looks up the number's range and shows its box. A range with a null caption builds one from the
// number minus 500, so 505 shows "Critical Error #5". A number outside every range gets "Critical
// Error" with the text from error_message.
void error_critical(int32_t number) {
  const CriticalError* c = critical_error_find(number);
  const char* caption = c != nullptr ? c->caption : "Critical Error";
  char numbered[32];
  if (caption == nullptr) {
    std::snprintf(numbered, sizeof numbered, "Critical Error #%d", int(number - 500));
    caption = numbered;
  }
  show_message_box(nullptr, c != nullptr ? c->text : error_message(number), caption,
                   MB_OK | MB_SYSTEMMODAL);
  // Ends the process with exit code 0 whatever is pending, so nothing after the box runs.
  platform_exit(0);
}

int32_t error_raise(int32_t number) {
  if (critical_error_find(number) != nullptr) error_critical(number);
  return error_raise_trappable(number);
}

int32_t error_raise_trappable(int32_t number) {
  if (number <= 0) number = 5;
  // The first error of a statement wins. The number moves in only from 0, so an error
  // raised on another thread at the same moment cannot overwrite the one already pending.
  for (;;) {
    int32_t pending = load_acquire(PendingError);
    if (pending != 0) return pending;
    // If another thread stored its number between the load and the exchange, the exchange fails
    // and the next turn reads and returns that thread's number.
    if (compare_exchange(PendingError, 0, number)) break;
  }
  store_release(EventFlag, 1);
  return number;
}

void error_report() {
  int32_t number = load_acquire(PendingError);
  // Errors 300 to 313 skip any ON ERROR handler and end the process after an OK box.
  bool critical = number >= 300 && number <= 313;
  const bool bypass = ErrorBypassesHandler != 0;
  ErrorBypassesHandler = 0;
  // A line kept by ON ERROR GOTO 0 in a handler wins over the servicing statement's line; both
  // kept values are cleared before any branch below.
  const int32_t line = ErrorLineKept != 0 ? ErrorLineKept : ErrorSourceLine;
  ErrorLineKept = 0;
  // The handler path sets ERR and ERL, clears the pending error, marks HandlerEntry and re-enters
  // the program through ProgramEntry.
  if (ErrorHandlerActive && !InErrorHandler && !critical && !bypass) {
    ErrValue = number;
    store_release(PendingError, 0);
    ErlValue = LastLineLabel;
    HandlerEntry = 1;
    if (ProgramEntry) ProgramEntry(0);
    return;
  }
  char text[256];
  char caption[256];
  // Gives, for example, "Line:12", then "Overflow", then "Continue?" for error 6.
  std::snprintf(text, sizeof text, "Line:%u\n%s%s", unsigned(line),
                error_message(number), critical ? "" : "\nContinue?");
  std::snprintf(caption, sizeof caption, "%s%u",
                critical ? "Critical Error #" : "Unhandled Error #", unsigned(number));
  if (critical) {
    show_message_box(nullptr, text, caption, MB_OK);
    platform_exit(0);
  }
  int32_t answer = show_message_box(nullptr, text, caption, MB_YESNO | MB_SYSTEMMODAL);
  // An OK answer is treated like No.
  if (answer == IDNO || answer == IDOK) {
    store_release(CloseRequest, 1);
    park_program_thread();
  }
  // Yes: the error is cleared and the program goes on after the statement.
  store_release(PendingError, 0);
}

int32_t show_message_box(void* /*owner*/, const char* text, const char* caption, uint32_t type) {
  return platform_message_box(text, caption, type);
}

void show_alert(const char* text) { show_message_box(nullptr, text, "Alert", MB_OK); }

void show_alert_number(int32_t number) {
  char text[100] = {};
  std::snprintf(text, sizeof text, "%d", int(number));
  show_alert(text);
}
