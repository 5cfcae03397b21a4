// CHAIN, RUN "program" and COMMON: the program to start is a string; COMMON's variables and
// arrays are the module's, listed in order for the values that go across.
#include "basc/checker/checker_internal.h"

#include <algorithm>

namespace {

void check_common(Checker& c, Statement& s) {
  if (c.procedure >= 0) {
    check_error(c, s.at, "COMMON stands only in the module's code");
    return;
  }
  for (DimItem& item : s.dims) {
    BasicType type = BasicType::NONE;
    if (!declared_type(c, item, type)) continue;
    Symbol* symbol = item.is_array ? array_symbol(c, item.name, type, 0, item.at)
                                   : scalar_symbol(c, item.name, type, item.at);
    item.symbol = symbol;
    if (s.shared) (item.is_array ? c.shared_arrays : c.shared_scalars)[{item.name, type}] = symbol;
    if (!s.name.empty()) continue;  // a named block stays in this program
    if (std::find(c.program.common.begin(), c.program.common.end(), symbol) != c.program.common.end()) {
      check_error(c, item.at, item.name + " is in COMMON twice");
      continue;
    }
    c.program.common.push_back(symbol);
  }
}

}  // namespace

void check_chain_statement(Checker& c, Statement& s) {
  switch (s.kind) {
    case StatementKind::CHAIN:
      check_string(c, s.args[0]);
      c.program.chains = true;
      return;
    case StatementKind::RUN:  // with a program's name
      check_string(c, s.args[0]);
      return;
    case StatementKind::COMMON:
      check_common(c, s);
      return;
    default:
      return;
  }
}
