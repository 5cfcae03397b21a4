// Compiled statement forms: the calling sequences of statements that take several run-time
// calls. The statement's epilogue (the sweep and the event test) follows each of them.
#include "program/statements.h"

#include "program/program.h"
#include "runtime/input/input.h"
#include "runtime/protocol/protocol.h"
#include "runtime/screen/screen.h"
#include "runtime/util/shared_word.h"

void program_input(BasicString* prompt, void* variable, uint32_t type_code) {
  if (prompt) print_string(prompt, false);
  print_string(program_literal("? "), false);
  InputVariableTable[1] = variable;
  InputTypeTable[1] = type_code;
  input_statement(1, 1);
  if (load_acquire(StopRequest) != 0) park_program_thread();
}
