// Source text to C++: the stages in order, stopping before the emitter when any stage
// reported an error.
#include "basc/driver/front_end.h"

#include "basc/emitter/emitter.h"
#include "basc/parser/parser.h"

Compilation compile_source(const std::string& name, const std::string& bytes, Dialect dialect) {
  Compilation c;
  c.source = source_from_bytes(name, bytes);
  ProgramTree tree = parse_program(c.source, c.diagnostics);
  std::string base = name;
  if (auto slash = base.find_last_of('/'); slash != std::string::npos) base = base.substr(slash + 1);
  c.program = std::make_unique<CheckedProgram>(check_program(std::move(tree), dialect, base, c.diagnostics));
  diagnostics_sort(c.diagnostics);
  if (c.diagnostics.errors > 0) return c;
  c.cpp = emit_program(*c.program);
  c.ok = true;
  return c;
}
