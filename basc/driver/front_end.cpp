// Source text to C++: the stages in order, stopping before the emitter when any stage
// reported an error.
#include "basc/driver/front_end.h"

#include "basc/emitter/emitter.h"
#include "basc/parser/parser.h"
#include "basc/source/tokenised.h"

Compilation compile_source(const std::string& name, const std::string& bytes, Dialect dialect) {
  Compilation c;
  if (tokenised_is(bytes)) {
    // A program saved in the interpreter's tokenised or protected form: its text as LIST
    // shows it, in code page 437.
    std::string text, error;
    if (!tokenised_to_text(bytes, &text, &error)) {
      c.source = source_from_bytes(name, "");
      diagnostic_error(c.diagnostics, {1, 1}, error);
      return c;
    }
    c.source = source_from_cp437(name, text);
  } else {
    c.source = source_from_bytes(name, bytes);
  }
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
