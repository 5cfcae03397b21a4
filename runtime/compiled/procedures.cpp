// The call depth of SUB and FUNCTION procedures and its bound.
#include "runtime/compiled/procedures.h"

int32_t ProcedureDepth = 0;
const char* ProcedureStackBase = nullptr;

bool procedure_enter_check(const char* frame) {
  if (ProcedureStackBase - frame > std::ptrdiff_t(PROCEDURE_STACK_BYTES)) {
    error_raise(28);
    return false;
  }
  ++ProcedureDepth;
  return true;
}
