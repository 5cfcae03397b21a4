// The emitter: the checked program as one C++ file on the run-time. Every BASIC statement
// becomes a short block under a comment holding its BASIC text, following the statement
// protocol: the label prologue where a line number stands, the retry point, the body, and
// the epilogue (the sweep of temporaries, the event test, the retry).
#pragma once

#include <string>

struct CheckedProgram;

// The C++ file. It defines run_program and program_enter; the process entry (main) is the
// run-time's, in its entry library.
std::string emit_program(const CheckedProgram& program);
