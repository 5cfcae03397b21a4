// ON ERROR, RESUME and ERROR at run time: the handler's state between the run-time's error
// service and the compiled program's sites.
#include "runtime/compiled/error_handling.h"

#include "runtime/errors/errors.h"
#include "runtime/frame/frame.h"
#include "runtime/protocol/protocol.h"
#include "runtime/util/shared_word.h"

int32_t HandlerJump = 0;
int32_t ResumeSite = 0;
int32_t ProcedureUnwind = 0;

namespace {
// The source line of the statement whose error the running handler serves, for the dialog
// when ON ERROR GOTO 0 hands that error back.
int32_t HandledErrorLine = 0;
}  // namespace

void error_handler_begin() {
  HandlerEntry = 0;
  InErrorHandler = 1;
  HandlerJump = 1;
  HandledErrorLine = ErrorSourceLine;
}

bool error_handler_taken() {
  if (!HandlerJump) return false;
  HandlerJump = 0;
  return true;
}

void on_error_goto(int32_t on) {
  if (error_pending()) return;
  ErrorHandlerActive = on != 0;
  if (on == 0 && InErrorHandler && ErrValue != 0) {
    ErrorLineKept = HandledErrorLine;
    error_raise_trappable(ErrValue);
  }
}

void error_handler_reset() {
  ErrorHandlerActive = false;
  InErrorHandler = 0;
  ErrValue = 0;
}

bool error_resume(bool trappable) {
  if (error_pending()) return false;
  if (!InErrorHandler) {
    if (!trappable) ErrorBypassesHandler = 1;
    error_raise_trappable(20);
    return false;
  }
  InErrorHandler = 0;
  ErrValue = 0;
  return true;
}

void error_statement(int32_t number) {
  if (error_pending()) return;
  error_raise_trappable(number >= 1 && number <= 255 ? number : 5);
}

void error_no_resume_check(int32_t source_line) {
  if (!InErrorHandler || error_pending()) return;
  error_raise_trappable(19);
  service_events(source_line);
}

void procedure_unwind_begin() {
  ProcedureUnwind = 1;
  store_release(PendingError, PROCEDURE_UNWIND_PENDING);
  store_release(EventFlag, 1);
}

bool procedure_unwind_end() {
  if (!ProcedureUnwind) return false;
  ProcedureUnwind = 0;
  store_release(PendingError, 0);
  return true;
}
