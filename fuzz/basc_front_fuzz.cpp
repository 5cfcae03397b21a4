// libFuzzer target: basc's front end (source text to C++) over arbitrary bytes. It must
// report what it cannot take and never crash, hang or read outside its memory; what it
// accepts it turns into C++ (the suite compiles a sample of that with the C++ compiler).
// The first byte chooses the dialect.
#include "basc/driver/front_end.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Dialect dialect = size > 0 && (data[0] & 1) ? Dialect::GW : Dialect::QBASIC;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Compilation c = compile_source("fuzz.bas", bytes, dialect);
  // Accepted means no error and some C++; rejected means at least one error.
  if (c.ok == (c.diagnostics.errors > 0) || (c.ok && c.cpp.empty())) std::abort();
  diagnostics_text(c.diagnostics, c.source);
  return 0;
}
