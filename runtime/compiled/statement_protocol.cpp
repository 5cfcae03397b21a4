// The statement frame's servicing, off the inline fast path: a statement boundary that finds
// EventFlag set hands over to the run-time's service (pause, stop, error report, traps).
#include "runtime/compiled/statement_protocol.h"

#include "runtime/compiled/error_handling.h"
#include "runtime/frame/frame.h"
#include "runtime/util/shared_word.h"

uint32_t TempMark = 0;

void program_label_service(int32_t source_line) {
  if (ProcedureUnwind) return;  // frames being left: the statement's end takes it on
  service_events(source_line);
  RetryStatement = 0;
  // A prologue cannot go to a handler; the statement's epilogue will, when it services.
  if (HandlerJump) store_release(EventFlag, 1);
}

bool program_event_service(int32_t source_line) {
  if (ProcedureUnwind) return true;  // on to the site, which leaves the procedure
  service_events(source_line);
  return RetryStatement != 0 || HandlerJump != 0;
}
