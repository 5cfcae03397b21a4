// Diagnostics as C compilers print them: "file:line:col: error: message", the source line
// and a caret under the place. Every stage adds to one list; the driver prints it sorted by
// place once the stages are done.
#pragma once

#include "basc/source/source.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class Severity : uint8_t { ERROR, WARNING, NOTE };

struct Diagnostic {
  SourcePosition at;
  Severity severity;
  std::string message;
};

// Errors beyond this many are counted but not kept; the print says so.
constexpr int32_t DIAGNOSTIC_ERROR_LIMIT = 50;

struct Diagnostics {
  std::vector<Diagnostic> list;
  int32_t errors = 0;
  int32_t warnings = 0;
};

void diagnostic_error(Diagnostics& d, SourcePosition at, std::string message);
void diagnostic_warning(Diagnostics& d, SourcePosition at, std::string message);
// True once the error limit is reached: a stage may stop early.
bool diagnostics_full(const Diagnostics& d);

// Puts the diagnostics in order of place (those at one place in the order they came).
void diagnostics_sort(Diagnostics& d);

// Prints every diagnostic, in order of place, with the quoted line and the caret.
void diagnostics_print(const Diagnostics& d, const SourceText& text, FILE* out);
// The text diagnostics_print writes, for tests.
std::string diagnostics_text(const Diagnostics& d, const SourceText& text);
