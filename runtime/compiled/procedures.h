// What a compiled SUB or FUNCTION needs at its entry and exit: the call depth, bounded by
// the stack the calls have used (a deeper call is error 28, Out of stack space, never a
// crash), and the storage of an argument passed by value. Program thread only.
#pragma once

#include "runtime/errors/errors.h"

#include <cstddef>
#include <cstdint>

// The stack the nested procedure calls of a program may take: well inside the program
// thread's, so that the deepest call still has room for the error dialog and the run-time.
constexpr size_t PROCEDURE_STACK_BYTES = size_t(4) << 20;

// The calls not yet returned from, and the stack address where the outermost one began.
extern int32_t ProcedureDepth;
extern const char* ProcedureStackBase;

// The out-of-line part of procedure_enter: error 28 when the stack is spent.
bool procedure_enter_check(const char* frame);

// A procedure's entry: false (the procedure returns at once) while an error is pending,
// as one of its arguments may have raised, or when the call would go too deep (error 28
// raised). On true, procedure_leave must follow.
[[gnu::always_inline]] inline bool procedure_enter() {
  if (error_pending()) [[unlikely]]
    return false;
  const char* frame = static_cast<const char*>(__builtin_frame_address(0));
  if (ProcedureDepth == 0) ProcedureStackBase = frame;
  else if (ProcedureStackBase - frame > std::ptrdiff_t(PROCEDURE_STACK_BYTES)) [[unlikely]]
    return procedure_enter_check(frame);
  ++ProcedureDepth;
  return true;
}

inline void procedure_leave() { --ProcedureDepth; }

// An argument passed by value: the address of the caller's temporary, which lives until the
// end of the statement (the full expression) that makes the call.
template <class T>
inline T* procedure_value(T&& value) {
  return &value;
}
