// The error-handling and timer-trap statements: ERROR's and ON TIMER's numbers, whether the
// program has an error handler (then the emitter numbers every statement that can fail,
// for RESUME) and whether it has a timer trap (then it gets a trap handler routine).
#include "basc/checker/checker_internal.h"

void check_error_handling(Checker& c, Statement& s) {
  switch (s.kind) {
    case StatementKind::ON_ERROR:
      if (!s.jumps.empty()) c.program.error_handler = true;
      return;
    case StatementKind::ERROR_RAISE:
      check_numeric(c, s.args[0]);
      return;
    case StatementKind::ON_TIMER:
      check_numeric(c, s.args[0]);
      if (!s.jumps.empty()) c.program.timer_trap = true;
      return;
    default:  // RESUME: its label is resolved with the other jumps
      return;
  }
}
