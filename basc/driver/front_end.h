// The compiler's stages from source text to C++, in one call: what the driver, the tests
// and the fuzz target run.
#pragma once

#include "basc/checker/program.h"
#include "basc/source/diagnostics.h"
#include "basc/source/source.h"

#include <memory>
#include <string>

struct Compilation {
  SourceText source;
  Diagnostics diagnostics;
  std::string cpp;  // the C++ file, when there were no errors
  bool ok = false;
  // The checked program the C++ was made from. A process that ends soon after may let go of
  // it (release) rather than take the time to free its many small records.
  std::unique_ptr<CheckedProgram> program;
};

// Parses, checks and emits. `name` names the source in diagnostics and comments.
Compilation compile_source(const std::string& name, const std::string& bytes, Dialect dialect);
