// The statement frame's servicing, off the inline fast path: a statement boundary that finds
// EventFlag set hands over to the run-time's service (pause, stop, error report, traps).
#include "runtime/compiled/statement_protocol.h"

#include "runtime/frame/frame.h"

uint32_t TempMark = 0;

void program_label_service(int32_t source_line) {
  service_events(source_line);
  RetryStatement = 0;
}

bool program_event_service(int32_t source_line) {
  service_events(source_line);
  return RetryStatement != 0;
}
