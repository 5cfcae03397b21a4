// The error-handling statements: ERROR's number, and whether the program has a handler
// (then the emitter numbers every statement that can fail, for RESUME).
#include "basc/checker/checker_internal.h"

void check_error_handling(Checker& c, Statement& s) {
  switch (s.kind) {
    case StatementKind::ON_ERROR:
      if (!s.jumps.empty()) c.program.error_handler = true;
      return;
    case StatementKind::ERROR_RAISE:
      check_numeric(c, s.args[0]);
      return;
    default:  // RESUME: its label is resolved with the other jumps
      return;
  }
}
